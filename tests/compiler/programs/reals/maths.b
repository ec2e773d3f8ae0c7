# The seven mathematical functions (an int argument widened), and what
# they do outside their domains: a message on standard error and a
# substitute value; the program goes on.
let pi = 4 * atan(1)
write pi : 10, sqrt(2) : 10, exp(1) : 10, ln(10) : 10, "\n"
write sin(pi / 6) : 10, cos(pi / 3) : 10, tan(pi / 4) : 10, atan(-1) * 4 : 10, "\n"
write sqrt(-4), " ", exp(-800), " ", sin(1e16), "\n"
write ln(0) < -1e308, ln(-1) < -1e308, exp(709.7823) > 1e308, "\n"
write "done\n"
#>   3.141593  1.414214  2.718282  2.302585
#>   0.500000  0.500000  1.000000 -3.141593
#> 0.000000 0.000000 0.000000
#> true true true 
#> done
#! sqrt: DOMAIN error
#! sin: TLOSS error
#! log: SING error
#! log: DOMAIN error
#! exp: OVERFLOW error
#= 255
