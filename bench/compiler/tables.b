# A table of 500 keys, each counted 20 times: per round a lookup and an
# entry of the same key (10 000 of each), then every key read once.
var keys = vector(1, 500, "")
for i = 1 to 500 do keys[i] = "key" ++ code(48 + i rem 10) ++ code(48 + i / 10 rem 10) ++ code(48 + i / 100) end
var counts = table(0)
for round = 1 to 20 do
  for i = 1 to 500 do counts[keys[i]] = counts[keys[i]] + 1 end
end
var total = 0
for k in counts do total = total + counts[k] end
write total, "\n"
