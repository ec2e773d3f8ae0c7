# for k in t: each key of the table once (in the table's own order: its
# buckets and their chains), removed keys no more; break and continue; a
# table that grows or loses keys while the loop runs.
var t = table(0)
for k in t do write "never\n" end
for w in ["pear", "fig", "apple", "fig", "kiwi", "pear", "fig"] do t[w] = t[w] + 1 end
delete t["kiwi"]
var keys = 0
var total = 0
for k in t do
  keys = keys + 1
  total = total + t[k]
  write k, "=", t[k], " "
end
write "\n", keys, " keys, ", total, " words\n"
for k in t do
  if k == "fig" then continue end
  write "first other than fig: ", k, "\n"
  break
end
# Entering keys as the loop runs (the table grows) and deleting the one at
# hand: every key there when it began is met, a key entered meanwhile may
# be met or not; each round takes one key out and puts one in.
var n = table(0)
for i = 1 to 40 do n[code(64 + i)] = i end
var seen = 0
for k in n do
  seen = seen + 1
  delete n[k]
  n[k ++ k] = 1
end
var left = 0
var doubled = true
for k in n do
  left = left + n[k]
  doubled = doubled and length(k) >= 2
end
write seen >= 40, " ", left, " ", doubled, " ", n["A"], "\n"
#> pear=2 fig=3 apple=1 
#> 3 keys, 6 words
#> first other than fig: pear
#> true  40 true  0
#= 255
