# A procedure the segment lacks, a segment with no file: _bind's run-time
# errors and their detail lines, at the line of the `import`. Names match
# whole: area2 is not the segment's area.
import proc area(r: real) -> real from shapes
import proc nothere(n: int) from shapes
import proc anything() from nosuch
import proc area2(r: real) -> real from shapes
write area(1), "\n"
if argc() > 2 then write area2(1) end
if argc() > 1 then anything() end
nothere(1)
#+ shapes.b: segment shapes
#+ shapes.b: export proc area(r: real) -> real
#+ shapes.b:   return r * r
#+ shapes.b: end
#brindle -o shapes.out shapes.b
#= 0
#run
#> 1.000000
#> 
#> nothere:(int) in shapes
#~ Brindle Run time library error:
#~ 	 procedure not found
#~ line 5
#= 5
#run x
#> 1.000000
#> cant open nosuch.out
#~ 	 Segment not found
#~ line 6
#= 6
#run x y
#> 1.000000
#> 
#> area2:(real)real in shapes
#~ 	 procedure not found
#~ line 7
#= 7
