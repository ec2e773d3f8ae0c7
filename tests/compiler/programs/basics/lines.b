# A statement ends at a line end or ';'; a line goes on after an operator,
# a comma, and while a bracket is open. Comments run to the line end.
var a = 1 +
  2 *
  3
var v = [1,
         2, 3]   # a comment
write a, " ", v[3],
  "\n"; write "two"; write " statements\n"
var s = ("in brackets"
  )
write s, "\n"
#> 7 3
#> two statements
#> in brackets
#= 255
