# if, elif, else; the first true condition wins.
proc grade(n: int) -> string
  if n >= 90 then
    return "A"
  elif n >= 80 then
    return "B"
  elif n >= 70 then return "C"
  else
    return "F"
  end
end
for n in [95, 85, 75, 10] do write grade(n) end
write "\n"
var x = 5
if x > 3 then write "big" end
if x > 9 then write "never" end
if x == 5 then write " five" else write " other" end
write "\n"
#> ABCF
#> big five
#= 255
