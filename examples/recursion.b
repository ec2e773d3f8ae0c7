# Recursion: factorial and Fibonacci, each in a procedure of its own.
proc factorial(n: int) -> int
  if n <= 1 then return 1 end
  return n * factorial(n - 1)
end

proc fibonacci(n: int) -> int
  if n < 2 then return n end
  return fibonacci(n - 1) + fibonacci(n - 2)
end

for n = 1 to 7 do
  write n, "! = ", factorial(n), "\n"
end
write "Fibonacci:"
for n = 0 to 20 by 2 do write " ", fibonacci(n) end
write "\n"
