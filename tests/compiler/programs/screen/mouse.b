# The mouse: mousepresent() resets the driver (its cursor hidden, its
# position the middle of the screen); the position and buttons as the
# driver gives them; showing and hiding its cursor.
write mousepresent(), " "
showmouse()
write mousex(), ",", mousey(), " ", mousebuttons(), "\n"
hidemouse()
write mousepresent(), "\n"
#> true  320,100 0
#> true 
#= 255
