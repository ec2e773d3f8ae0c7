# A call with the wrong number of arguments.
proc square(n: int) -> int
  return n * n
end
write square(2, 3)
write length()
#! argument_count.b:5:7: error: expected 1 argument for `square`, found 2
#! write square(2, 3)
#!       ^
#! argument_count.b:6:7: error: expected 1 argument for `length`, found 0
#! write length()
#!       ^
#= 2
