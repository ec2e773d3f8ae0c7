# Mistakes with reals, tables and images.
var r = 1.5 rem 2
var n = -"x"
var t = table(0)
t[1] = 2
t["a"] = "x"
var v = [1, 2]
delete v[1]
var u = table()
var a = image(8, "8")
rasterop(blend, a, a)
for k in 5 do end
if 1.5 < "1" then end
plot(1, 2)
write truncate("x"), sqrt(true)
#! values.b:2:13: error: expected two ints for `rem` (it is for ints only), found real and int
#! var r = 1.5 rem 2
#!             ^
#! values.b:3:9: error: expected a number after unary `-`, found string
#! var n = -"x"
#!         ^
#! values.b:5:3: error: expected string for the key, found int
#! t[1] = 2
#!   ^
#! values.b:6:10: error: expected int for the assigned value, found string
#! t["a"] = "x"
#!          ^
#! values.b:8:9: error: expected a table's key after `delete` (`delete t[k]`), found an element of [int]
#! delete v[1]
#!         ^
#! values.b:9:9: error: expected 1 argument for `table` (the value of absent keys), found 0
#! var u = table()
#!         ^
#! values.b:10:18: error: expected int for the height of `image`, found string
#! var a = image(8, "8")
#!                  ^
#! values.b:11:10: error: expected an operation for `rasterop` (copy, or, and, xor, nand, nor, invert, xnor, or its code 0 to 7), found `blend`
#! rasterop(blend, a, a)
#!          ^
#! values.b:12:10: error: expected a vector, a string or a table after `in`, found int
#! for k in 5 do end
#!          ^
#! values.b:13:8: error: expected two numbers or two strings to compare with `<`, found real and string
#! if 1.5 < "1" then end
#!        ^
#! values.b:14:1: error: expected 3 arguments for `plot`, found 2
#! plot(1, 2)
#! ^
#! values.b:15:16: error: expected real for the argument of `truncate`, found string
#! write truncate("x"), sqrt(true)
#!                ^
#! values.b:15:27: error: expected real for the argument of `sqrt`, found bool
#! write truncate("x"), sqrt(true)
#!                           ^
#= 2
