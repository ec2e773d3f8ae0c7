# A literal is made once and kept: using it in a loop makes no new strings
# each time, and the same text twice is one literal.
var n = 0
for i = 1 to 2000 do
  if "same" == "same" then n = n + 1 end
end
write n, " ", "same", "\n"
#> 2000 same
#= 255
