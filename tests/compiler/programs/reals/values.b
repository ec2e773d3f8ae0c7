# Reals in variables, parameters, results, fields and vector elements
# (_iliffereal, _makevec with 8-byte elements, _subvr, _subvassr): an int
# is widened wherever a real is expected, and every place keeps the whole
# double.
class Sample(label: string, value: real, weight: int)
proc mean(v: [real]) -> real
  var sum = 0.0
  for x in v do sum = sum + x end
  return sum / length(v)
end
proc scaled(s: Sample, factor: real) -> Sample
  return Sample(s.label ++ "'", s.value * factor, s.weight)
end
proc whole(n: int) -> real
  return n          # widened
end
var v = [1, 2.5, 4]
write v[1], " ", v[2], " ", v[3], " ", mean(v), "\n"
var w = vector(0, 3, 0.1)
w[2] = 7
w[3] = w[0] + w[1] + w[2]
for x in w do write x, " " end
write w[1] == 0.1, w[3] == 7.2, "\n"
var s = Sample("s", 2, 3)
s.value = s.value + 0.5
var t = scaled(s, 4)
write t.label, " ", t.value, " ", t.weight, " ", s.value, "\n"
write whole(3) + 0.25, " ", mean([0.1, 0.2, 0.3]) == 0.2, "\n"
var samples = [Sample("a", 1.25, 1), Sample("b", -3, 2)]
var total = 0.0
for x in samples do total = total + x.value * x.weight end
write total, "\n"
var big = vector(1, 3749, 1.5)      # the most reals a vector holds
write upb(big), " ", big[3749], "\n"
#> 1.000000 2.500000 4.000000 2.500000
#> 0.100000 0.100000 7.000000 7.200000 true true 
#> s' 10.000000 3 2.500000
#> 3.250000 false
#> -4.750000
#> 3749 1.500000
#= 255
