# let and var, declared types, and names visible to the end of their block.
let limit = 10
var total: int = 0
var name = "outer"
if limit > 5 then
  var name = "inner"
  total = total + limit
  write name, " "
end
write name, " ", total, "\n"
var i = 0
while i < 3 do
  let square = i * i
  write square, " "
  i = i + 1
end
write "\n"
var flag: bool = false
write flag, "\n"
#> inner outer 10
#> 0 1 4 
#> false
#= 255
