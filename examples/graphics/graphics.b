# A graphics demonstration: run it with brindle (EGA/VGA) or brindle-hercules
# (the Hercules card), with BRINDLE_SCREENSHOT=picture.png for a picture of
# the screen at the end.
#   1. graphics mode and a clear screen;
#   2. a title written to standard output: on the EGA/VGA it appears at the
#      BIOS cursor, on the Hercules card it is drawn at the graphics cursor;
#   3. a frame, and sixteen lines between two edges, one colour each;
#   4. an emblem, a ring (a polygon of 32 sides, from sin and cos) with a
#      cross, drawn in white, then taken from plane 2 into an image and
#      combined back with raster operations: copied into plane 2 (red) and,
#      a little further on, exclusive-ored into plane 1 (green), yellow where
#      the two overlap, and inverted into plane 0 beside them.
# The screen stays in graphics mode at the end, for the picture.
graphics(16)
clearscreen()
gotoxy(8, 20)
write "Brindle: lines, text and raster operations"

line(0, 30, 639, 30, 7)
line(639, 30, 639, 339, 7)
line(639, 339, 0, 339, 7)
line(0, 339, 0, 30, 7)
for colour = 1 to 16 do line(40, 44 + 16 * colour, 22 + 18 * colour, 320, colour rem 16) end

# The emblem, 32 x 32 at (560, 60).
let cx = 575.5
let cy = 75.5
let steps = 32
for i = 0 to steps - 1 do
  let a = 2 * 3.14159265358979 * i / steps
  let b = 2 * 3.14159265358979 * (i + 1) / steps
  line(truncate(cx + 14 * cos(a)), truncate(cy + 14 * sin(a)),
       truncate(cx + 14 * cos(b)), truncate(cy + 14 * sin(b)), 15)
end
line(565, 65, 586, 86, 15)
line(586, 65, 565, 86, 15)

var emblem = image(32, 32)
rasterop(copy, view(screenimage(2), 560, 60, 32, 32), emblem)
rasterop(copy, emblem, view(screenimage(2), 440, 150, 32, 32))
rasterop(xor, emblem, view(screenimage(1), 452, 162, 32, 32))
rasterop(invert, emblem, view(screenimage(0), 520, 150, 32, 32))
