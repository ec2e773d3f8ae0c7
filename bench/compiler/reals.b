# The Leibniz series for pi over 20 000 terms in reals: per term an int
# widened, a real division, an addition and a negation.
var sum = 0.0
var sign = 1.0
for k = 0 to 19999 do
  sum = sum + sign / (2 * k + 1)
  sign = -sign
end
write truncate(sum * 4 * 10000), "\n"
