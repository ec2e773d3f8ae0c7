# 16-bit integer arithmetic: precedence, wrapping, division toward zero.
write 1 + 2 * 3, " ", (1 + 2) * 3, " ", 10 - 4 - 3, " ", -2 * -3, "\n"
write 17 / 5, " ", -17 / 5, " ", 17 / -5, " ", 17 rem 5, " ", -17 rem 5, "\n"
write 32767 + 1, " ", -32768 - 1, " ", 300 * 300, "\n"
var m = -32768
var d = -1
write m / d, " ", m rem d, " ", m / -1, " ", -m, "\n"
write 0xFF, " ", 0xFFFF, " ", 0x7fff, " ", -32768, "\n"
var x = 7
x = x + 1
x = x - 3
x = x * 4
write x, " ", x / 3, " ", x * 8, " ", x * 0, " ", 3 - x, "\n"
#> 7 9 3 6
#> 3 -3 -3 2 -2
#> -32768 32767 24464
#> -32768 0 -32768 -32768
#> 255 -1 32767 -32768
#> 20 6 160 0 -17
#= 255
