# argv(0) is the source file's name, argv(1) the first argument after it;
# argc() counts them; out of range is "".
#run alpha "beta gamma"
write argc(), "\n"
for i = 0 to argc() do write i, "[", argv(i), "] " end
write "[", argv(-1), "][", argv(99), "]\n"
#> 3
#> 0[arguments.b] 1[alpha] 2[beta gamma] 3[] [][]
#= 255
