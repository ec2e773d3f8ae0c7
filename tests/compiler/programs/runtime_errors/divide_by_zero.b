# Division by zero is the divide-error handler's run-time error.
var zero = 0
write 10 / 2, "\n"
write 7 rem zero
#> 5
#~ Divide by zero 
#~ line 4
#= 4
