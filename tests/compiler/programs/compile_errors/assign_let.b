# A let is never assigned again, nor is a for loop's variable.
let limit = 10
limit = 11
for i = 1 to 3 do i = 5 end
#! assign_let.b:3:1: error: expected a variable to assign, found `limit`, a `let`, which is never assigned again
#! limit = 11
#! ^
#! assign_let.b:4:19: error: expected a variable to assign, found `i`, the loop's variable, which only the loop changes
#! for i = 1 to 3 do i = 5 end
#!                   ^
#= 2
