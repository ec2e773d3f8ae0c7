# A code segment of procedures for shapes, compiled on its own:
#   brindle -o geometry.out geometry.b
# writes geometry.out, which programs that import from geometry bind at
# run time (shapes.b does). Its procedures see only their parameters and
# locals.
segment geometry
class Point(x: real, y: real)

export proc circle_area(r: real) -> real
  return 3.14159265358979 * r * r
end

export proc distance(a: Point, b: Point) -> real
  return sqrt(square(a.x - b.x) + square(a.y - b.y))
end

export proc square(v: real) -> real
  return v * v
end

# The perimeter of a closed polygon through the points, in their order.
export proc perimeter(corners: [Point]) -> real
  var total = 0.0
  for i = lwb(corners) to upb(corners) - 1 do total = total + distance(corners[i], corners[i + 1]) end
  return total + distance(corners[upb(corners)], corners[lwb(corners)])
end
