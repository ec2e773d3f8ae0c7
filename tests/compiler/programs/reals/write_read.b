# write r : w and r : w : s (_writer), readreal from standard input and from
# a file (_readr): every real read keeps the whole double, so 0.1 read is
# the literal 0.1.
write 3.14159265 : 12, "|", -0.25 : 3 : 2, "|", 1.0, "|\n"
var a = readreal()
var b = readreal()
write a, " ", b, " ", a + b, " ", a == 0.1, " ", b == 2.0000001, "\n"
# Standard input to its end: a read that meets the end sets eoi().
var sum = 0.0
var x = readreal()
while not eoi() do
  sum = sum + x
  x = readreal()
end
write "the rest: ", sum, "\n"
var f = open("numbers.txt", 0)
var total = 0.0
for i = 1 to readint(f) do total = total + readreal(f) end
close(f)
write "file: ", total, "\n"
var out = create("out.txt")
write to out: 2.5 : 6, 1e-7 : 10 : 1, "|\n"
close(out)
write readline(open("out.txt", 0)), "\n"
#+ numbers.txt: 4
#+ numbers.txt: 1.5 2.25
#+ numbers.txt: -0.75e1 1e2
#< 0.1 2.0000001
#< 10 20.5
#< -0.5
#>     3.141593|-0.250000  |1.000000|
#> 0.100000 2.000000 2.100000 true  true 
#> the rest: 30.000000
#> file: 96.250000
#> 2.500000  0.000000 |
#= 255
