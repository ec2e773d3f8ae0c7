# Recursion too deep: "stack overflow" at the line of the call that does
# not fit, before the procedure writes anything of its frame.
proc down(n: int) -> int
  var a = n
  var b = "frame"
  return down(n + 1) + a
end
write "start\n"
write down(0)
#> start
#~ 	 stack overflow
#~ line 6
#= 6
