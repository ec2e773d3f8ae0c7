# Unknown names: a variable, a procedure, a type.
var x = 1
write y
undefined(3)
var z: Widget = nil
#! unknown_name.b:3:7: error: expected a variable, found the unknown name `y`
#! write y
#!       ^
#! unknown_name.b:4:1: error: expected a procedure, found the unknown name `undefined`
#! undefined(3)
#! ^
#! unknown_name.b:5:8: error: expected a type, found the unknown name `Widget`
#! var z: Widget = nil
#!        ^
#= 2
