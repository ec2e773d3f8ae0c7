# Structures: construction in field order, fields read and written, objects
# in fields, nil, and identity.
class Point(x: int, y: int)
class Person(name: string, age: int, friends: [Person], home: Point)
var p = Point(3, 4)
p.x = p.x * 10
write p.x, ",", p.y, " ", classname(p), "\n"
var ada = Person("Ada", 36, [], Point(1, 2))
var bob = Person("Bob", 40, [ada], nil)
ada.friends = ada.friends ++ [bob]
write ada.name, " ", ada.age, " ", length(ada.friends), " ", ada.friends[1].name, "\n"
write bob.friends[1].home.y, " ", bob.home == nil, " ", ada.home != nil, "\n"
bob.friends[1].home.y = 20
write ada.home.y, " ", ada == bob.friends[1], " ", ada == bob, "\n"
class Empty()
var e = Empty()
write classname(e), " ", classname(Person("x", 1, [], nil)), "\n"
class AVeryLongClassNameIndeed(v: int)
write classname(AVeryLongClassNameIndeed(1)), "\n"
#> 30,4 Point
#> Ada 36 1 Bob
#> 2 true  true 
#> 20 true  false
#> Empty Person
#> AVeryLongCla
#= 255
