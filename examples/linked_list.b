# A linked list of structures: build it, walk it, reverse it.
class Cell(value: string, next: Cell)

proc show(list: Cell)
  var c = list
  while c != nil do
    write c.value
    if c.next != nil then write " -> " end
    c = c.next
  end
  write "\n"
end

proc reverse(list: Cell) -> Cell
  var done: Cell = nil
  var rest = list
  while rest != nil do
    let next = rest.next
    rest.next = done
    done = rest
    rest = next
  end
  return done
end

var list: Cell = nil
for w in ["four", "three", "two", "one"] do list = Cell(w, list) end
show(list)
show(reverse(list))
