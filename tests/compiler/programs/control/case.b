# case on ints and strings; labels are constants, a let of one included.
let seven = 7
proc kind(n: int) -> string
  case n
  of 1, 2: return "small"
  of seven: return "seven"
  of -1: return "minus one"
  else return "other"
  end
end
for n in [1, 2, 7, -1, 9] do write kind(n), " " end
write "\n"
for word in ["red", "green", "blue"] do
  case word of "red": write "R" of "green", "lime": write "G"
  else write "?"
  end
end
write "\n"
case 3 of 1: write "no" end
write "end\n"
#> small small seven minus one other 
#> RG?
#> end
#= 255
