# table(default), t[k], t[k] = v and delete t[k] on a table of ints
# (_mcktab, _s_lookup, _tab_insi, _tab_insp): absent keys give the default,
# t[k] = v always stores v (0 included), delete removes a key (an absent one
# changes nothing).
var count = table(-1)
write count["a"], "\n"
count["a"] = 1
count["b"] = 2
count["a"] = count["a"] + 10
count["zero"] = 0
write count["a"], " ", count["b"], " ", count["zero"], " ", count["c"], "\n"
delete count["b"]
delete count["never"]
write count["b"], " ", count["never"], " ", count["a"], "\n"
count["b"] = 5
write count["b"], "\n"
# keys are compared whole: long ones that differ only at their end, the empty one
let long = "a key of sixty characters that differ only in the last one:"
count[long ++ "x"] = 100
count[long ++ "y"] = 200
count[""] = 7
write count[long ++ "x"], " ", count[long ++ "y"], " ", count[long], " ", count[""], "\n"
# many keys: the table grows and finds every one again
var squares = table(0)
for i = 1 to 1000 do squares["n" ++ code(48 + i rem 10) ++ code(48 + i / 10 rem 10) ++ code(48 + i / 100)] = i * i rem 1000 end
var sum = 0
for i = 1 to 1000 do sum = (sum + squares["n" ++ code(48 + i rem 10) ++ code(48 + i / 10 rem 10) ++ code(48 + i / 100)]) rem 10000 end
write sum, "\n"
var flags = table(false)
flags["on"] = true
write flags["on"], flags["off"], "\n"
var files: table of file = table(nil)
files["out"] = create("x.txt")
write files["out"] == nil, files["in"] == nil, "\n"
close(files["out"])
#> -1
#> 11 2 0 -1
#> -1 -1 11
#> 5
#> 100 200 -1 7
#> 1228
#> true false
#> falsetrue 
#= 255
