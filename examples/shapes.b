# Procedures imported from the code segment geometry (geometry.b): compile
# it first, then run this program, which binds each procedure at its first
# call (_bind loads geometry.out from the folder BRDIR names, or from this
# one when BRDIR is not set).
#   brindle -o geometry.out geometry.b
#   brindle shapes.b
class Point(x: real, y: real)
import proc circle_area(r: real) -> real from geometry
import proc distance(a: Point, b: Point) -> real from geometry
import proc perimeter(corners: [Point]) -> real from geometry

for r = 1 to 3 do write "a circle of radius ", r, " has the area ", circle_area(r) : 10, "\n" end
write "from (0, 0) to (3, 4): ", distance(Point(0, 0), Point(3, 4)), "\n"
let triangle = [Point(0, 0), Point(3, 0), Point(3, 4)]
write "the triangle's perimeter: ", perimeter(triangle), "\n"
