# A linked list and a binary search tree.
class Node(value: int, next: Node)
var list: Node = nil
for i = 1 to 5 do list = Node(i * i, list) end
var n = list
while n != nil do
  write n.value, " "
  n = n.next
end
write "\n"
class Tree(key: string, left: Tree, right: Tree)
proc insert(t: Tree, key: string) -> Tree
  if t == nil then return Tree(key, nil, nil) end
  if key < t.key then t.left = insert(t.left, key)
  elif key > t.key then t.right = insert(t.right, key)
  end
  return t
end
proc walk(t: Tree)
  if t == nil then return end
  walk(t.left)
  write t.key, " "
  walk(t.right)
end
var root: Tree = nil
for w in ["m", "c", "x", "a", "e", "z", "m"] do root = insert(root, w) end
walk(root)
write "\n"
#> 25 16 9 4 1 
#> a c e m x z 
#= 255
