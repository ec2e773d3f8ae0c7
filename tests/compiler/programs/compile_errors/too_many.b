# At most 20 errors are reported.
write unknown1
write unknown2
write unknown3
write unknown4
write unknown5
write unknown6
write unknown7
write unknown8
write unknown9
write unknown10
write unknown11
write unknown12
write unknown13
write unknown14
write unknown15
write unknown16
write unknown17
write unknown18
write unknown19
write unknown20
write unknown21
write unknown22
write unknown23
write unknown24
write unknown25
#! too_many.b:2:7: error: expected a variable, found the unknown name `unknown1`
#! write unknown1
#!       ^
#! too_many.b:3:7: error: expected a variable, found the unknown name `unknown2`
#! write unknown2
#!       ^
#! too_many.b:4:7: error: expected a variable, found the unknown name `unknown3`
#! write unknown3
#!       ^
#! too_many.b:5:7: error: expected a variable, found the unknown name `unknown4`
#! write unknown4
#!       ^
#! too_many.b:6:7: error: expected a variable, found the unknown name `unknown5`
#! write unknown5
#!       ^
#! too_many.b:7:7: error: expected a variable, found the unknown name `unknown6`
#! write unknown6
#!       ^
#! too_many.b:8:7: error: expected a variable, found the unknown name `unknown7`
#! write unknown7
#!       ^
#! too_many.b:9:7: error: expected a variable, found the unknown name `unknown8`
#! write unknown8
#!       ^
#! too_many.b:10:7: error: expected a variable, found the unknown name `unknown9`
#! write unknown9
#!       ^
#! too_many.b:11:7: error: expected a variable, found the unknown name `unknown10`
#! write unknown10
#!       ^
#! too_many.b:12:7: error: expected a variable, found the unknown name `unknown11`
#! write unknown11
#!       ^
#! too_many.b:13:7: error: expected a variable, found the unknown name `unknown12`
#! write unknown12
#!       ^
#! too_many.b:14:7: error: expected a variable, found the unknown name `unknown13`
#! write unknown13
#!       ^
#! too_many.b:15:7: error: expected a variable, found the unknown name `unknown14`
#! write unknown14
#!       ^
#! too_many.b:16:7: error: expected a variable, found the unknown name `unknown15`
#! write unknown15
#!       ^
#! too_many.b:17:7: error: expected a variable, found the unknown name `unknown16`
#! write unknown16
#!       ^
#! too_many.b:18:7: error: expected a variable, found the unknown name `unknown17`
#! write unknown17
#!       ^
#! too_many.b:19:7: error: expected a variable, found the unknown name `unknown18`
#! write unknown18
#!       ^
#! too_many.b:20:7: error: expected a variable, found the unknown name `unknown19`
#! write unknown19
#!       ^
#! too_many.b:21:7: error: expected a variable, found the unknown name `unknown20`
#! write unknown20
#!       ^
#= 2
