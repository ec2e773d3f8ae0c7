# A procedure with a result must not reach its end.
proc sign(n: int) -> int
  if n > 0 then return 1
  elif n < 0 then return -1
  end
end
write sign(3)
#! missing_return.b:6:1: error: expected `return` with a value of type int before the end of `sign`, found its `end`
#! end
#! ^
#= 2
