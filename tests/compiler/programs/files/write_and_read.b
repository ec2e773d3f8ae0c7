# Files: create, write to, close, open for reading, read back, seek.
var f = create("out.txt")
write to f: "first line\n", 42, " ", true, "\n"
write to f: "x" , 7 : 3, "\n"
close(f)
var g = open("out.txt", 0)
write readline(g), "|", readint(g), "|", readline(g), "|\n"
write readchar(g), peekchar(g), readchar(g), readint(g), " ", eoi(g), "\n"
write readbyte(g), " ", readbyte(g), " ", eoi(g), "\n"
write seek(g, 0, 0), " ", readline(g), "\n"
write seek(g, -3, 2), " ", readline(g), "\n"
close(g)
var missing = open("no such file", 0)
write missing == nil, " ", g == nil, "\n"
#> first line|42| true |
#> x  7 false
#> 13 10 true 
#> 0 first line
#> 25 7
#> true  false
#= 255
