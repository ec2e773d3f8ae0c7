# break and continue belong inside a loop.
proc p()
  break
end
continue
#! break_outside.b:3:3: error: expected `break` inside a loop, found it outside any loop
#!   break
#!   ^
#! break_outside.b:5:1: error: expected `continue` inside a loop, found it outside any loop
#! continue
#! ^
#= 2
