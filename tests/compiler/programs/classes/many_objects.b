# Thousands of objects, most of them garbage at once: the collector runs
# many times while the program holds its objects in variables, parameters,
# temporaries and fields, and keeps every one of those.
class Node(name: string, value: int, next: Node)
proc label(i: int) -> string
  return "n" ++ code(48 + i rem 10) ++ "-" ++ code(65 + i rem 26)
end
proc build(n: int) -> Node
  var list: Node = nil
  for i = 1 to n do
    list = Node(label(i) ++ "", i, list)
  end
  return list
end
let list = build(3000)
var total = 0
var letters = 0
var n = list
while n != nil do
  total = (total + n.value) rem 10000
  if sub(n.name, 4, 1) == code(65 + n.value rem 26) then letters = letters + 1 end
  n = n.next
end
write total, " ", letters, "\n"
var words = vector(1, 500, "")
for i = 1 to 500 do words[i] = label(i) ++ label(i + 1) end
write words[1], " ", words[500], " ", length(words[250]), "\n"
#> 1500 3000
#> n1-Bn2-C n0-Gn1-H 8
#= 255
