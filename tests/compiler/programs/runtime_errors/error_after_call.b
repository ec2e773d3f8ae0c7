# After a call returns, errors name the caller's line again; the exit code
# is the line modulo 256.
proc helper() -> int
  return 0
end
var v = [1]
var i = 2
write helper() + v[i]
#> 
#> 2 > 1
#~ array bounds fault
#~ line 8
#= 8
