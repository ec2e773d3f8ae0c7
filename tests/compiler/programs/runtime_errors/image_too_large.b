# image(w, h) keeps its pixels in one object, at most 29996 bytes of them:
# a whole EGA/VGA screen (640 x 350, 28000 bytes) fits, a whole Hercules
# page (720 x 348, 31320 bytes) does not. A negative size is an empty image.
var screen = image(640, 350)
var nothing = image(-5, 10)
rasterop(copy, screen, nothing)
write "fits\n"
var page = image(720, 348)
write "never\n"
#> fits
#~ Brindle Run time library error:
#~ 	 image too large: its pixels take more than 29996 bytes
#~ line 8
#= 8
