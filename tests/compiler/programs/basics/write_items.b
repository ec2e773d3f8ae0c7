# Write items: a field width for numbers, spaces after numbers and bools.
write 42 : 6, "|", -32768 : 8 : 2, "|", 5 : 0, "|", 12345 : 3, "|\n"
write true : 0 : 2, "|", false : 9 : 1, "|\n"
let w = 4
write 7 : w + 1 : w - 3, "|\n"
write "no separator", 1, 2, "\n"
#>     42|  -32768  |5|12345|
#> true   |false |
#>     7 |
#> no separator12
#= 255
