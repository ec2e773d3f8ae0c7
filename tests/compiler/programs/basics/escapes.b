# String escapes: \n \t \r \\ \" \xHH.
write "tab[\t] quote[\"] backslash[\\] hex[\x41\x62]\n"
write length("\r\n\x00"), "\n"
#> tab[	] quote["] backslash[\] hex[Ab]
#> 3
#= 255
