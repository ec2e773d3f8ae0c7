# The first program: one line of greeting.
write "Hello, world! This is Brindle.\n"
