# The sieve of Eratosthenes over a vector, 50 rounds, as sieve.c.
let size = 8190
var flags = vector(0, size, false)
var count = 0
for round = 1 to 50 do
  count = 0
  for i = 0 to size do flags[i] = true end
  for i = 0 to size do
    if flags[i] then
      let prime = i + i + 3
      var k = i + prime
      while k <= size do
        flags[k] = false
        k = k + prime
      end
      count = count + 1
    end
  end
end
write count, "\n"
