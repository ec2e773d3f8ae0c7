# and and or evaluate their right side only when it decides; not binds
# looser than a comparison.
var calls = 0
proc noisy(b: bool) -> bool
  calls = calls + 1
  return b
end
write true and noisy(true), " ", false and noisy(true), " ", calls, "\n"
write true or noisy(false), " ", false or noisy(false), " ", calls, "\n"
write not 1 == 2, " ", not true, " ", 1 < 2 and 2 < 3, "\n"
var b = 3 >= 3
if b and not (calls > 5) then write "both\n" end
write true == true, " ", true != false, "\n"
#> true  false 1
#> true  false 2
#> true  false true 
#> both
#> true  true 
#= 255
