# Any object may be persistent: a vector kept across runs.
var counts = persistent("counts.pid", vector(1, 3, 0))
counts[2] = counts[2] + 10
write counts[1], " ", counts[2], "\n"
#run
#> 0 10
#= 255
#run
#> 0 20
#= 255
