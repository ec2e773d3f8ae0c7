# A persistent address book: a table from names to entries, kept in the
# store between runs.
#   brindle address_book.b add NAME PHONE [EMAIL]   enters or replaces NAME
#   brindle address_book.b find NAME                shows NAME's entry
#   brindle address_book.b list                     every entry, by name
#   brindle address_book.b remove NAME              takes NAME out
class Entry(name: string, phone: string, email: string)
var book: table of Entry = persistent("address_book.pid", table(nil))

proc show(e: Entry)
  write e.name, ": ", e.phone
  if length(e.email) > 0 then write ", ", e.email end
  write "\n"
end

let command = argv(1)
if command == "add" and (argc() == 4 or argc() == 5) then
  var email = ""
  if argc() == 5 then email = argv(4) end
  if book[argv(2)] == nil then write "added " else write "replaced " end
  book[argv(2)] = Entry(argv(2), argv(3), email)
  write argv(2), "\n"
elif command == "find" and argc() == 3 then
  let e = book[argv(2)]
  if e == nil then write "no entry for ", argv(2), "\n" else show(e) end
elif command == "remove" and argc() == 3 then
  if book[argv(2)] == nil then
    write "no entry for ", argv(2), "\n"
  else
    delete book[argv(2)]
    write "removed ", argv(2), "\n"
  end
elif command == "list" and argc() == 2 then
  # The names in a vector, sorted (the table keeps its own order).
  var n = 0
  for name in book do n = n + 1 end
  var names = vector(1, n, "")
  var i = 0
  for name in book do
    i = i + 1
    names[i] = name
  end
  for k = 2 to n do
    let name = names[k]
    var j = k - 1
    while j >= 1 and names[j] > name do
      names[j + 1] = names[j]
      j = j - 1
    end
    names[j + 1] = name
  end
  if n == 0 then write "the address book is empty\n" end
  for name in names do show(book[name]) end
else
  write "usage: brindle address_book.b add NAME PHONE [EMAIL] | find NAME | list | remove NAME\n"
end
