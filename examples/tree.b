# A binary search tree of words with counts: insert, then walk in order.
class Node(word: string, count: int, left: Node, right: Node)

proc insert(t: Node, word: string) -> Node
  if t == nil then return Node(word, 1, nil, nil) end
  if word < t.word then
    t.left = insert(t.left, word)
  elif word > t.word then
    t.right = insert(t.right, word)
  else
    t.count = t.count + 1
  end
  return t
end

proc walk(t: Node)
  if t == nil then return end
  walk(t.left)
  write t.word, " ", t.count, "\n"
  walk(t.right)
end

proc height(t: Node) -> int
  if t == nil then return 0 end
  let l = height(t.left)
  let r = height(t.right)
  if l > r then return l + 1 end
  return r + 1
end

var root: Node = nil
for w in ["the", "cat", "sat", "on", "the", "mat", "and", "the", "dog", "sat"] do
  root = insert(root, w)
end
walk(root)
write "height ", height(root), "\n"
