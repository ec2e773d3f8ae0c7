# Recursion, and procedures used before their declaration (mutually recursive).
proc fact(n: int) -> int
  if n <= 1 then return 1 end
  return n * fact(n - 1)
end
proc fib(n: int) -> int
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
write fact(7), " ", fib(20), " ", is_even(10), " ", is_even(7), "\n"
proc is_even(n: int) -> bool
  if n == 0 then return true end
  return is_odd(n - 1)
end
proc is_odd(n: int) -> bool
  if n == 0 then return false end
  return is_even(n - 1)
end
proc depth(n: int) -> int
  if n == 0 then return 0 end
  return 1 + depth(n - 1)
end
write depth(2000), "\n"
#> 5040 6765 true  false
#> 2000
#= 255
