# Names declared twice in one block, fields and parameters repeated.
#! declarations.b:13:5: error: expected a name not yet declared in this block, found `x`, declared on line 12
#! var x = 2
#!     ^
#! declarations.b:14:25: error: expected each field once in class `P`, found `a` again
#! class P(a: int, b: int, a: string)
#!                         ^
#! declarations.b:15:16: error: expected a name not yet declared in this block, found `n`, declared on line 15
#! proc f(n: int, n: bool)
#!                ^
#= 2
var x = 1
var x = 2
class P(a: int, b: int, a: string)
proc f(n: int, n: bool)
end
