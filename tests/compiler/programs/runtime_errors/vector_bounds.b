# An index outside the vector: the element procedure's bounds fault, at the
# line of the access (exit code: the line).
var v = [1, 2, 3]
write v[3], "\n"
write v[4], "\n"
#> 3
#> 
#> 4 > 3
#~ Brindle Run time library error:
#~ 	 array bounds fault
#~ line 5
#= 5
