# Word frequencies: brindle word_frequencies.b FILE writes the ten most
# frequent words of a text file, most frequent first (ties in alphabetical
# order), and how many words and distinct words it holds. Words are runs of
# letters, counted without regard to case, in a table from word to count.
if argc() != 2 then
  write "usage: brindle word_frequencies.b FILE\n"
  return
end
var f = open(argv(1), 0)
if f == nil then
  write "word_frequencies: cannot open ", argv(1), "\n"
  return
end

proc lower(c: string) -> string
  let n = decode(c)
  if n >= 65 and n <= 90 then return code(n + 32) end
  return c
end

proc is_letter(c: string) -> bool
  let n = decode(lower(c))
  return n >= 97 and n <= 122
end

var counts = table(0)
var words = 0
var word = ""
while not eoi(f) do
  let c = readchar(f)
  if is_letter(c) then
    word = word ++ lower(c)
  elif length(word) > 0 then
    counts[word] = counts[word] + 1
    words = words + 1
    word = ""
  end
end
if length(word) > 0 then
  counts[word] = counts[word] + 1
  words = words + 1
end
close(f)

# The distinct words in a vector, sorted by count, then by the word.
var distinct = 0
for w in counts do distinct = distinct + 1 end
var order = vector(1, distinct, "")
var n = 0
for w in counts do
  n = n + 1
  order[n] = w
end
proc before(a: string, b: string) -> bool
  return counts[a] > counts[b] or (counts[a] == counts[b] and a < b)
end
for i = 2 to distinct do
  let w = order[i]
  var j = i - 1
  while j >= 1 and before(w, order[j]) do
    order[j + 1] = order[j]
    j = j - 1
  end
  order[j + 1] = w
end

write words, " words, ", distinct, " different\n"
var shown = 10
if distinct < shown then shown = distinct end
for i = 1 to shown do write counts[order[i]] : 5, "  ", order[i], "\n" end
