# while with break and continue, and nested loops.
var i = 0
var odd = 0
while true do
  i = i + 1
  if i > 10 then break end
  if i rem 2 == 0 then continue end
  odd = odd + i
end
write i, " ", odd, "\n"
var row = 1
while row <= 3 do
  var col = 1
  while col <= row do
    write row * col, " "
    col = col + 1
  end
  write "\n"
  row = row + 1
end
while false do write "never" end
#> 11 25
#> 1 
#> 2 4 
#> 3 6 9 
#= 255
