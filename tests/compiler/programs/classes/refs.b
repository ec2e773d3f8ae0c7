# ref holds a structure of any class: is tests the class, as gives the
# static type, and a field that one class alone declares needs no as.
class Cat(name: string, lives: int)
class Dog(name: string, good: bool)
proc describe(r: ref) -> string
  if r is Cat then return "cat " ++ (r as Cat).name end
  if r is Dog then
    var d = r as Dog
    if d.good then return "good dog " ++ d.name end
    return "dog " ++ d.name
  end
  return "nothing"
end
var pets = [Cat("Tom", 9), nil, Dog("Rex", true)]
for p in pets do write describe(p), "; " end
write "\n"
var r: ref = Cat("Kit", 7)
write r.lives, " ", r is Dog, " ", nil is Cat, " ", classname(r), "\n"
var c: Cat = nil
write c is Cat, " ", describe(c), "\n"
#> cat Tom; nothing; good dog Rex; 
#> 7 false false Cat
#> false nothing
#= 255
