# Strings: joining, characters, slices, lengths, order, codes.
var s = "hello"
var t = s ++ ", " ++ "world"
write t, " ", length(t), " ", upb(t), " ", lwb(t), "\n"
write t[1], t[5], " ", sub(t, 8, 5), " [", sub(t, 1, 0), "]\n"
write "abc" < "abd", " ", "ab" < "abc", " ", "b" > "a", " ", "x" == "x", " ", "x" != "y", "\n"
write code(65), code(193), " ", decode("A"), " ", decode(code(10)), "\n"
var reversed = ""
for c in s do reversed = c ++ reversed end
write reversed, "\n"
var empty = ""
write length(empty), " [", empty ++ empty, "]\n"
#> hello, world 12 12 1
#> ho world []
#> true  true  true  true  true 
#> AA 65 10
#> olleh
#> 0 []
#= 255
