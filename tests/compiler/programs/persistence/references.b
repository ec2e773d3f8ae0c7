# write of a reference writes its PID and makes the object a root; readref
# reads it back in a later run.
class Pair(left: string, right: int)
#run store
#> stored
#= 255
#run load
#> back: one 1 Pair
#= 255
if argv(1) == "store" then
  let f = create("pair.pid")
  write to f: Pair("one", 1)
  close(f)
  write "stored\n"
else
  let f = open("pair.pid", 0)
  let p = readref(f) as Pair
  close(f)
  write "back: ", p.left, " ", p.right, " ", classname(p), "\n"
end
