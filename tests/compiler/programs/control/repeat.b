# repeat ... until: the body runs at least once, and the condition sees the
# body's names; continue goes to the condition.
var n = 0
repeat
  n = n + 1
  let twice = n * 2
until twice >= 8
write n, "\n"
var k = 0
var seen = 0
repeat
  k = k + 1
  if k == 2 then continue end
  seen = seen + 1
until k == 4
write k, " ", seen, "\n"
repeat write "once\n" until true
#> 4
#> 4 3
#> once
#= 255
