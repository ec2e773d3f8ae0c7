# -c reports compile errors as a run does.
#options -c
write nothing
#! check_only_errors.b:3:7: error: expected a variable, found the unknown name `nothing`
#! write nothing
#!       ^
#= 2
