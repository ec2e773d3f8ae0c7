# The screen in text mode: the cursor (gotoxy, wherex, wherey), character
# cells (putcell writes them, getkey reads the one at the cursor), colours,
# inserting and deleting lines, plotting in text mode (a plus sign a cell),
# the cursor's shape and a palette register. Standard output here is a
# file, so what the program writes does not reach the screen.
clearscreen()
gotoxy(10, 5)
write "cursor ", wherex(), ",", wherey(), "\n"
putcell(0x1E41, 3)                 # three yellow-on-blue A's, the cursor stays
write "cell ", getkey(), " at ", wherex(), ",", wherey(), "\n"
gotoxy(12, 5)
write "third ", getkey(), "\n"
gotoxy(13, 5)
write "after ", getkey(), "\n"      # a space in the attribute the screen started with
textcolour(14)
textbackground(4)
insertline()                       # row 5 blank in yellow on red; the A's move down
write "inserted ", getkey(), " "
gotoxy(10, 6)
write getkey(), "\n"
gotoxy(0, 5)
deleteline()                       # and back up
gotoxy(10, 5)
write "deleted ", getkey(), "\n"
line(0, 2, 3, 2, 1)                # four plus signs in row 2
plot(5, 2, 1)
gotoxy(3, 2)
write "plus ", getkey(), " "
gotoxy(4, 2)
write getkey(), " "
gotoxy(5, 2)
write getkey(), "\n"
cursor(6, 7)
palette(1, 63, 0, 0)
textmode()
write "text mode ", wherex(), ",", wherey(), "\n"
#> cursor 10,5
#> cell 7745 at 10,5
#> third 7745
#> after 1824
#> inserted 20000 7745
#> deleted 7745
#> plus 20011 1824 20011
#> text mode 0,0
#= 255
