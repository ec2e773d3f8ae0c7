# Recursive Fibonacci: calls, an int comparison, additions.
proc fib(n: int) -> int
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
write fib(30), "\n"
