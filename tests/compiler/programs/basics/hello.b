# The smallest program: one line of output, a normal end (exit code 255).
write "Hello, world!\n"
#> Hello, world!
#= 255
