# A source file that is not there (the runner names this one; -c then a
# name that does not exist is the case).
#options -c nowhere.b
#! nowhere.b: error: cannot read the file (no such file)
#= 2
