# Strings and vectors: split a sentence into words, then write them in
# reverse order, each word reversed as well.
proc split(text: string) -> [string]
  var words: [string] = []
  var word = ""
  for c in text do
    if c == " " then
      if length(word) > 0 then words = words ++ [word] end
      word = ""
    else
      word = word ++ c
    end
  end
  if length(word) > 0 then words = words ++ [word] end
  return words
end

proc reversed(s: string) -> string
  var r = ""
  for c in s do r = c ++ r end
  return r
end

let sentence = "persistent objects outlive the program that made them"
let words = split(sentence)
write length(words), " words: ", sentence, "\n"
for i = upb(words) to lwb(words) by -1 do
  write reversed(words[i])
  if i > lwb(words) then write " " end
end
write "\n"
