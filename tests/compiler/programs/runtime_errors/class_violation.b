# A structure of another class seen through `as`: the class check at the
# field access fails.
class Cat(name: string)
class Dog(name: string, good: bool)
var r: ref = Dog("Rex", true)
write (r as Dog).name, "\n"
write (r as Cat).name
#> Rex
#~ 	 structure class violation
#~ line 7
#~ VALIDSTRUCT
#= 7
