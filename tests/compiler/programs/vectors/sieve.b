# The sieve of Eratosthenes over a vector of bools.
let n = 100
var prime = vector(2, n, true)
var i = 2
while i * i <= n do
  if prime[i] then
    var j = i * i
    while j <= n do
      prime[j] = false
      j = j + i
    end
  end
  i = i + 1
end
var count = 0
for k = 2 to n do
  if prime[k] then count = count + 1 end
end
write count, " ", prime[97], " ", prime[91], "\n"
#> 25 true  false
#= 255
