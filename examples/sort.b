# Sorting a vector in place: insertion sort on ints, then on strings.
proc sort_ints(v: [int])
  for i = lwb(v) + 1 to upb(v) do
    let x = v[i]
    var j = i - 1
    while j >= lwb(v) and v[j] > x do
      v[j + 1] = v[j]
      j = j - 1
    end
    v[j + 1] = x
  end
end

proc sort_strings(v: [string])
  for i = lwb(v) + 1 to upb(v) do
    let x = v[i]
    var j = i - 1
    while j >= lwb(v) and v[j] > x do
      v[j + 1] = v[j]
      j = j - 1
    end
    v[j + 1] = x
  end
end

var numbers = [31, 4, 15, 92, 6, 53, 58, 97, 9, 3]
sort_ints(numbers)
for n in numbers do write n, " " end
write "\n"
var names = ["pear", "apple", "fig", "banana", "cherry"]
sort_strings(names)
for n in names do write n, " " end
write "\n"
