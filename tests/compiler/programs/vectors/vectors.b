# Vectors: literals, vector(lo, hi, fill), elements, bounds, joins, slices.
var v = [10, 20, 30]
write v[1], " ", v[3], " ", lwb(v), " ", upb(v), " ", length(v), "\n"
v[2] = 25
write v[2], "\n"
var w = vector(-2, 2, 0)
w[-2] = 5
w[2] = 6
write lwb(w), " ", upb(w), " ", length(w), " ", w[-2], w[0], w[2], "\n"
var joined = v ++ [40]
write length(joined), " ", joined[4], "\n"
var part = sub(joined, 2, 2)
write lwb(part), " ", part[1], " ", part[2], "\n"
var words: [string] = []
words = words ++ ["a"] ++ ["b", "c"]
write length(words), " ", words[3], "\n"
var grid = [[1, 2], [3, 4]]
grid[2][1] = 30
write grid[1][2], " ", grid[2][1], "\n"
var flags = vector(1, 3, true)
flags[2] = false
write flags[1], flags[2], "\n"
var same = v
same[1] = 11
write v[1], " ", v == same, " ", v == [11, 25, 30], "\n"
#> 10 30 1 3 3
#> 25
#> -2 2 5 506
#> 4 40
#> 1 25 30
#> 3 c
#> 2 30
#> true false
#> 11 true  false
#= 255
