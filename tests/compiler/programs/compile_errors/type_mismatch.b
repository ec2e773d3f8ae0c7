# Types that do not fit.
var n = 1
n = "one"
var s = "a" + "b"
if n then write "x" end
#! type_mismatch.b:3:5: error: expected int for the assigned value, found string
#! n = "one"
#!     ^
#! type_mismatch.b:4:13: error: expected two ints for `+`, found two strings (join strings with `++`)
#! var s = "a" + "b"
#!             ^
#! type_mismatch.b:5:4: error: expected bool for the condition, found int
#! if n then write "x" end
#!    ^
#= 2
