# A character outside the string: "bounds error".
var s = "abc"
write s[0]
#~ bounds error
#~ line 3
#= 3
