# Real literals and arithmetic: + - * / through the real procedures, an int
# meeting a real widened (_float_top on the right, _float_lower on the
# left), real(i), truncate(r) and the comparisons (_compopr).
var x = 1.5
var y: real = 2                # an int widened where a real is expected
let n = 7
write x + y, " ", x - y, " ", x * y, " ", x / y, "\n"
write n + x, " ", n - x, " ", x * n, " ", 1 / x, "\n"
write n / 2, " ", real(n) / 2, " ", real(2.5), "\n"
write 2e3, " ", .5e-3 * 1000, " ", -0.25, " ", -x, " ", - -x, "\n"
write truncate(-1.9), " ", truncate(1.9), " ", truncate(65537.9), " ", truncate(40000.0), "\n"
write 1 + 2 * 3.5 - 10 / 4.0, "\n"
# comparisons, mixed too; 0.1 + 0.2 is not 0.3 in doubles
write x < y, x > y, x <= 1.5, x >= 2, x == 1.5, x != 1.5, n > x, 2 == 2.0, "\n"
write 0.1 + 0.2 == 0.3, 0.1 + 0.2 > 0.3, "\n"
# full double precision: the difference is 2^-52, well below single precision
var tiny = 1.0 + 1 / 4503599627370496.0
write tiny > 1, tiny - 1 > 0, "\n"
write 1e308 * 10, " ", -(1e308 * 10), " ", -(x + 1), "\n"
var i = 3
write i * x, " ", i / x, " ", i < x, "\n"          # an int variable below a real
i = truncate(real(i) * 2.5)
write i, "\n"
#> 3.500000 -0.500000 3.000000 0.750000
#> 8.500000 5.500000 10.500000 0.666667
#> 3 3.500000 2.500000
#> 2000.000000 0.500000 -0.250000 -1.500000 1.500000
#> -1 1 1 -25536
#> 5.500000
#> true falsetrue falsetrue falsetrue true 
#> falsetrue 
#> true true 
#> inf -inf -2.500000
#> 4.500000 2.000000 false
#> 7
#= 255
