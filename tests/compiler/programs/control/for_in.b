# for x in v: each element, lower bound first; on a string, each character.
var total = 0
for x in [3, 4, 5] do total = total + x end
write total, "\n"
for c in "abc" do write c, "." end
write "\n"
for w in ["one", "two"] do write w, " " end
write "\n"
var v = vector(-1, 1, 7)
for x in v do write x end
write "\n"
var none: [int] = []
for x in none do write "never" end
for x in [1, 2, 3, 4] do
  if x == 3 then break end
  write x
end
write "\n"
#> 12
#> a.b.c.
#> one two 
#> 777
#> 12
#= 255
