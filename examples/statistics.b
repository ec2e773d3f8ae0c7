# Statistics of the numbers on standard input (separated by spaces or line
# ends, the last line ended too): how many, the smallest and the largest,
# the mean and the standard deviation, in reals.
#   printf '2 4 4 4 5 5 7 9\n' | brindle statistics.b
var count = 0
var sum = 0.0
var squares = 0.0
var smallest = 0.0
var largest = 0.0
var x = readreal()
while not eoi() do
  if count == 0 or x < smallest then smallest = x end
  if count == 0 or x > largest then largest = x end
  count = count + 1
  sum = sum + x
  squares = squares + x * x
  x = readreal()
end
if count == 0 then
  write "no numbers\n"
  return
end
let mean = sum / count
# The population's variance: the mean of the squares less the square of
# the mean; never below 0 for rounding's sake.
var variance = squares / count - mean * mean
if variance < 0 then variance = 0 end
write "count    ", count, "\n"
write "smallest ", smallest : 12, "\n"
write "largest  ", largest : 12, "\n"
write "mean     ", mean : 12, "\n"
write "std dev  ", sqrt(variance) : 12, "\n"
if count > 1 then write "sample   ", sqrt(variance * count / (count - 1)) : 12, "\n" end
