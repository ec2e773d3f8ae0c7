# A syntax error: what was expected and what was found, with the line and a caret.
#! syntax.b:11:13: error: expected the end of the statement (a line end or `;`), found a string
#!   write "x" "y"
#!             ^
#! syntax.b:13:15: error: expected `)` to close the bracket, found the end of the file
#! var y = (2 + 3
#!               ^
#= 2
var x = 1
if x > 0 then
  write "x" "y"
end
var y = (2 + 3
