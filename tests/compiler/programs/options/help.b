# --help lists the options, one line each, and compiles nothing.
#options --help
#> usage: brindle [-c | -t] program.b [arguments...]
#>   brindle program.b [arguments...]  compile program.b and run it
#>   -c       check only: report compile errors, run nothing
#>   -t       run under the line debugger (_trace before every line)
#>   -o FILE  compile a code segment (not supported yet)
#>   --help   these lines
#= 0
