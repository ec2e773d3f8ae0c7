# persistent(name, init): the first run makes the object and stores it;
# later runs find it again, with every change made to it.
class Book(notes: [string], runs: int)
var book = persistent("book.pid", Book([], 0))
book.runs = book.runs + 1
if argc() > 1 then book.notes = book.notes ++ [argv(1)] end
write "run ", book.runs, ":"
for n in book.notes do write " ", n end
write "\n"
#run first
#> run 1: first
#= 255
#run second
#> run 2: first second
#= 255
#run
#> run 3: first second
#= 255
