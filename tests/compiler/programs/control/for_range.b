# for i = a to b [by s]: inclusive, evaluated once, and no wrapping at the
# ends of the int range.
for i = 1 to 5 do write i end
write "\n"
for i = 10 to 1 by -3 do write i, " " end
write "\n"
for i = 3 to 2 do write "never" end
var last = 4
var step = 2
for i = 0 to last by step do
  last = 100
  write i, " "
end
write "\n"
var count = 0
for i = 32765 to 32767 do count = count + 1 end
for i = -32766 to -32768 by -1 do count = count + 1 end
for i = 32760 to 32767 by 5 do count = count + 1 end
write count, "\n"
for i = 1 to 10 do
  if i == 3 then continue end
  if i == 6 then break end
  write i
end
write "\n"
#> 12345
#> 10 7 4 1 
#> 0 2 4 
#> 8
#> 1245
#= 255
