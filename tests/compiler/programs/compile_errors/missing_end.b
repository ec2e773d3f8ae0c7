# A block that is never closed.
#! missing_end.b:7:12: error: expected `end` to close the `while` on line 6, found the end of the file
#!   write "x"
#!            ^
#= 2
while true do
  write "x"
