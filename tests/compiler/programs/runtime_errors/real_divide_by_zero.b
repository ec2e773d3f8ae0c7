# A real divided by zero (0.0 or -0.0): _divr's run-time error at the
# line of the division.
var x = 1.5
var zero = 0.0
write x / 2, "\n"
write x / -zero, "\n"
#> 0.750000
#~ Brindle Run time library error:
#~ 	 Real divide by zero
#~ line 6
#= 6
