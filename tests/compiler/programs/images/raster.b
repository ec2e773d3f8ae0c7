# Images and raster operations on the EGA/VGA screen: an emblem drawn with
# lines, taken into an image of its own (image, screenimage, view), then
# combined back into plane 0 (blue) over a half-filled box with each of the
# eight operations by name (top row) and by code (second row: the same),
# code 8 (changes nothing); views of the image clipped to it (red, below
# left); a copy from plane 0 into plane 1 (green, below right).
graphics(16)
clearscreen()
proc box(x: int, y: int, w: int, h: int, colour: int)
  for i = 0 to h - 1 do line(x, y + i, x + w - 1, y + i, colour) end
end
# the emblem at (20, 20): a frame, a cross, a dot
line(20, 20, 51, 20, 15)
line(51, 20, 51, 51, 15)
line(51, 51, 20, 51, 15)
line(20, 51, 20, 20, 15)
line(20, 20, 51, 51, 15)
line(51, 20, 20, 51, 15)
box(30, 34, 4, 4, 15)
var emblem = image(32, 32)
rasterop(copy, view(screenimage(0), 20, 20, 32, 32), emblem)
let names = ["or", "and", "xor", "copy", "nand", "nor", "invert", "xnor"]
for k = 0 to 7 do
  box(80 + 60 * k, 100, 16, 32, 1)
  box(80 + 60 * k, 150, 16, 32, 1)
end
let top = screenimage(0)
rasterop(or, emblem, view(top, 80, 100, 32, 32))
rasterop(and, emblem, view(top, 140, 100, 32, 32))
rasterop(xor, emblem, view(top, 200, 100, 32, 32))
rasterop(copy, emblem, view(top, 260, 100, 32, 32))
rasterop(nand, emblem, view(top, 320, 100, 32, 32))
rasterop(nor, emblem, view(top, 380, 100, 32, 32))
rasterop(invert, emblem, view(top, 440, 100, 32, 32))
rasterop(xnor, emblem, view(top, 500, 100, 32, 32))
for k = 0 to 7 do rasterop(k, emblem, view(top, 80 + 60 * k, 150, 32, 32)) end
box(560, 20, 16, 32, 1)
rasterop(8, emblem, view(top, 560, 20, 32, 32))
# views of the image: its lower right quarter (the view is cut to the
# image), and a view that begins above and left of it (cut to 8 x 8)
rasterop(copy, view(emblem, 16, 16, 32, 32), view(screenimage(2), 80, 220, 32, 32))
rasterop(copy, view(emblem, -8, -8, 16, 16), view(screenimage(2), 140, 220, 32, 32))
rasterop(copy, view(view(emblem, 8, 8, 16, 16), 4, 4, 100, 100), view(screenimage(2), 200, 220, 32, 32))
# plane to plane, and a view that reaches past the screen's right edge
rasterop(copy, view(screenimage(0), 20, 20, 32, 32), view(screenimage(1), 300, 220, 32, 32))
rasterop(copy, emblem, view(screenimage(1), 620, 220, 32, 32))
plane(0)
#picture raster.png
#= 255
