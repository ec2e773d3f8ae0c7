# A for loop's step of 0 would never end: a run-time error.
var step = 0
for i = 1 to 3 by step do write i end
#~ 	 for loop step is 0
#~ line 3
#= 3
