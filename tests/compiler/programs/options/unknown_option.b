# An option brindle does not know.
#options -x
#! brindle: unknown option -x (brindle --help lists the options)
#= 2
