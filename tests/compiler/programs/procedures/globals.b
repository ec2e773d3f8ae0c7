# A procedure sees the top-level names declared above it, and changes to
# them last.
var counter = 0
let label = "count"
proc tick()
  counter = counter + 1
end
proc show()
  write label, " ", counter, "\n"
end
tick()
tick()
show()
var later = 3
proc uses_later() -> int
  return later * 2
end
write uses_later(), "\n"
#> count 2
#> 6
#= 255
