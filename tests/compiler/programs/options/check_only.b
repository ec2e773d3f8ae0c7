# -c checks the program and runs nothing: no output, exit code 0.
#options -c
write "never runs\n"
#= 0
