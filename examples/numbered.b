# Standard input: number the lines it brings, then total the numbers on
# a last line of figures:  printf 'a\nb\n' | brindle numbered.b
var n = 0
while not eoi() do
  let line = readline()
  if eoi() and length(line) == 0 then break end
  n = n + 1
  write n : 4, "  ", line, "\n"
end
write n, " lines\n"
