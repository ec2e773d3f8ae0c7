# Files: count the lines, words and characters of a file named on the
# command line, as `wc` does:  brindle line_count.b notes.b
if argc() < 2 then
  write "usage: brindle line_count.b FILE\n"
  return
end
let name = argv(1)
let f = open(name, 0)
if f == nil then
  write "line_count: cannot open ", name, "\n"
  return
end
var lines = 0
var words = 0
var chars = 0
while not eoi(f) do
  let line = readline(f)
  lines = lines + 1
  chars = chars + length(line) + 1
  var in_word = false
  for c in line do
    if c == " " or c == "\t" or c == "\r" then
      in_word = false
    elif not in_word then
      in_word = true
      words = words + 1
    end
  end
end
close(f)
write lines : 6, words : 7, chars : 8, " ", name, "\n"
