# A field of nil is a run-time error.
class Node(value: int, next: Node)
var n = Node(1, nil)
write n.value, "\n"
write n.next.value
#> 1
#~ 	 nil reference
#~ line 5
#= 5
