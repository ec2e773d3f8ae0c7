# What part 2 of the compiler brings is refused by name.
var r = 1.5
var t = table(0)
write sqrt(2)
#! not_supported.b:2:9: error: real arithmetic is not supported yet
#! var r = 1.5
#!         ^
#! not_supported.b:3:9: error: tables are not supported yet
#! var t = table(0)
#!         ^
#! not_supported.b:4:7: error: real arithmetic is not supported yet (`sqrt`)
#! write sqrt(2)
#!       ^
#= 2
