# -t: _trace before every line; at the first stop the debugger's `r` runs on.
#options -t
#< r
var x = 1
for i = 1 to 2 do
  x = x + i
end
write x, "\n"
#> Trace @4
#> Debugger at line @4>Trace @5
#> Trace @6
#> Trace @5
#> Trace @6
#> Trace @5
#> Trace @8
#> 4
#= 255
