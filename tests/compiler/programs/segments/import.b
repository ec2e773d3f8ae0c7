# Separate compilation: `brindle -o NAME.out` compiles a segment file to the
# image _bind loads; `import proc ... from NAME` binds at its first call
# and calls the bound address after that. Values of every kind cross, the
# segment's procedures call each other, and BRDIR names the folder.
class Point(x: real, y: real)
import proc area(r: real) -> real from geometry
import proc distance(a: Point, b: Point) -> real from geometry
import proc describe(name: string, sides: int) -> string from geometry
import proc fib(n: int) -> int from geometry
import proc tally(words: [string], into: table of int) from geometry
import proc shout(s: string) from geometry
import proc even(n: int) -> bool from parity
for i = 1 to 3 do write area(i) : 11 end
write "\n", distance(Point(0, 0), Point(3, 4)), " ", describe("a square", 4), " ", fib(20), "\n"
var counts = table(0)
tally(["a", "b", "a"], counts)
tally(["a"], counts)
write counts["a"], counts["b"], even(10), even(7), "\n"
shout("done")
#env BRDIR=segs
#+ segs/geometry.b: segment geometry
#+ segs/geometry.b: class Point(x: real, y: real)
#+ segs/geometry.b: export proc area(r: real) -> real
#+ segs/geometry.b:   return 3.14159265358979 * r * r
#+ segs/geometry.b: end
#+ segs/geometry.b: export proc distance(a: Point, b: Point) -> real
#+ segs/geometry.b:   return sqrt(square(a.x - b.x) + square(a.y - b.y))
#+ segs/geometry.b: end
#+ segs/geometry.b: export proc square(v: real) -> real
#+ segs/geometry.b:   return v * v
#+ segs/geometry.b: end
#+ segs/geometry.b: export proc describe(name: string, sides: int) -> string
#+ segs/geometry.b:   return name ++ " has " ++ code(48 + sides) ++ " sides"
#+ segs/geometry.b: end
#+ segs/geometry.b: export proc fib(n: int) -> int
#+ segs/geometry.b:   if n < 2 then return n end
#+ segs/geometry.b:   return fib(n - 1) + fib(n - 2)
#+ segs/geometry.b: end
#+ segs/geometry.b: export proc tally(words: [string], into: table of int)
#+ segs/geometry.b:   for w in words do into[w] = into[w] + 1 end
#+ segs/geometry.b: end
#+ segs/geometry.b: export proc shout(s: string)
#+ segs/geometry.b:   write s, "!\n"
#+ segs/geometry.b: end
#+ segs/parity.b: segment parity
#+ segs/parity.b: export proc even(n: int) -> bool
#+ segs/parity.b:   return n rem 2 == 0
#+ segs/parity.b: end
#brindle -o segs/geometry.out segs/geometry.b
#= 0
#brindle -o segs/parity.out segs/parity.b
#= 0
#run
#>    3.141593  12.566371  28.274334
#> 5.000000 a square has 4 sides 6765
#> 31true false
#> done!
#= 255
