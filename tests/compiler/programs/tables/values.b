# Tables of every kind of value: reals (_tab_insr, whole doubles), strings,
# vectors, structures and refs (nil stored is nil, whatever the default),
# tables of tables, images; the value type from the default, from a
# declared type, or ref for table(nil).
class Person(name: string, age: int)
var prices = table(0)            # a table of int ...
var rates: table of real = table(0)   # ... and of real: 0 widened
rates["pi"] = 3.14159265358979
rates["int"] = 2
write rates["pi"] : 12, rates["int"], rates["none"], " ", rates["pi"] * 4 == 12.56637061435916, "\n"
var names = table("?")
names["ada"] = "Ada Lovelace"
write names["ada"], " ", names["bob"], "\n"
var lists = table([0])
lists["odd"] = [1, 3, 5]
write length(lists["odd"]), " ", length(lists["none"]), " ", lists["odd"][3], "\n"
let nobody = Person("nobody", 0)
var people = table(nobody)
people["ada"] = Person("Ada", 36)
people["gone"] = nil
write people["ada"].name, " ", people["bob"].name, " ", people["gone"] == nil, "\n"
var anything = table(nil)        # a table of ref
anything["p"] = Person("Bea", 7)
anything["v"] = nil
write anything["p"] is Person, " ", anything["none"] == nil, " ", anything["v"] == nil, " ",
      (anything["p"] as Person).age, "\n"
var nested = table(table(0))
nested["inner"] = table(5)
nested["inner"]["x"] = 1
write nested["inner"]["x"], " ", nested["inner"]["y"], " ", nested["other"]["x"], "\n"
var pictures = table(image(1, 1))
pictures["small"] = image(8, 8)
rasterop(copy, pictures["small"], pictures["none"])
write "images stored\n"
#>     3.1415932.0000000.000000 true 
#> Ada Lovelace ?
#> 3 1 5
#> Ada nobody true 
#> true  true  true  7
#> 1 5 0
#> images stored
#= 255
