# In a loop whose operations stand on several lines, an error names the
# line it happens on: here the condition's, after the body's have run.
var v = [1, 2, 3]
var i = 0
while v[i + 1] > 0 do
  write v[i + 1]
  i = i + 1
end
#> 123
#> 4 > 3
#~ 	 array bounds fault
#~ line 5
#= 5
