# Standard input: lines, numbers, characters, quoted strings, the end.
#< first line
#< 12 34
#< "quoted text" rest
#< z
var line = readline()
var a = readint()
var b = readint()
write line, "|", a + b, "|", readquoted(), "|", readline(), "|\n"
write readchar(), " ", eoi(), "\n"
while not eoi() do var c = readchar() end
write "end ", eoi(), " [", readline(), "]\n"
#> first line|46|quoted text| rest|
#> z false
#> end true  []
#= 255
