# A signature that no longer matches the segment's (here the result the
# program expects is gone from the procedure) is _bind's "Type mismatch",
# reported at the line of the `import` that declares it, at the first call.
write "before\n"
import proc scale(r: real) -> real from shapes
write "between\n"
write scale(2), "\n"
#+ shapes.b: segment shapes
#+ shapes.b: export proc scale(r: real)
#+ shapes.b:   write r * 2, "\n"
#+ shapes.b: end
#brindle -o shapes.out shapes.b
#= 0
#run
#> before
#> between
#~ Brindle Run time library error:
#~ 	 Type mismatch
#~ line 5
#= 5
