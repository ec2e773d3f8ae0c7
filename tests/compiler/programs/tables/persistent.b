# A table kept across runs: persistent(name, table(...)) makes it once, and
# later runs find every key, value and deletion as the last run left them,
# reals and structures included.
class Visit(count: int, last: string)
var visits: table of Visit = persistent("visits.pid", table(nil))
var totals = persistent("totals.pid", table(0.0))
let who = argv(1)
if visits[who] == nil then visits[who] = Visit(0, "") end
visits[who].count = visits[who].count + 1
visits[who].last = argv(2)
totals[who] = totals[who] + 0.5
if argc() > 3 then delete visits[argv(3)] end
for k in visits do write k, ":", visits[k].count, ",", visits[k].last, ",", totals[k], " " end
write "\n"
#run ada monday
#> ada:1,monday,0.500000 
#= 255
#run bob monday
#> ada:1,monday,0.500000 bob:1,monday,0.500000 
#= 255
#run ada tuesday
#> ada:2,tuesday,1.000000 bob:1,monday,0.500000 
#= 255
#run cy friday bob
#> cy:1,friday,0.500000 ada:2,tuesday,1.000000 
#= 255
