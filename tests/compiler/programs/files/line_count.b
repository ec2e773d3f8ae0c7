# Counting the lines and characters of a file named on the command line.
#+ poem.txt: one
#+ poem.txt: two two
#+ poem.txt: three three three
#run poem.txt
if argc() < 2 then
  write "usage: brindle line_count.b FILE\n"
  return
end
let name = argv(1)
let f = open(name, 0)
if f == nil then
  write "cannot open ", name, "\n"
  return
end
var lines = 0
var chars = 0
while not eoi(f) do
  chars = chars + length(readline(f))
  lines = lines + 1
end
close(f)
write name, ": ", lines, " lines, ", chars, " characters\n"
#> poem.txt: 3 lines, 27 characters
#= 255
#run nothing.txt
#> cannot open nothing.txt
#= 255
