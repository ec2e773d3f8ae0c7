# Parameters are values (a parameter may be assigned); an object is passed
# by its PID, so a vector passed in can be changed.
proc bump(n: int) -> int
  n = n + 1
  return n
end
proc fill(v: [int], x: int)
  for i = lwb(v) to upb(v) do v[i] = x end
end
proc greet(who: string, times: int) -> string
  var s = ""
  for i = 1 to times do s = s ++ who end
  return s
end
proc nothing()
  return
end
var n = 5
write bump(n), " ", n, "\n"
var v = [1, 2, 3]
fill(v, 9)
write v[1], v[2], v[3], "\n"
write greet("ab", 3), "\n"
nothing()
write greet("x", 2) ++ greet("y", 1), "\n"
#> 6 5
#> 999
#> ababab
#> xxy
#= 255
