# Persistence: a notebook kept in the store between runs.
#   brindle notes.b add "some text"   stores a note
#   brindle notes.b list              shows every note stored so far
# The notebook is a structure whose PID lies in the file notes.pid; every
# object it reaches goes to the store when the program ends and comes back
# on first use in the next run.
class Note(text: string, number: int)
class Notebook(notes: [Note], added: int)

var book = persistent("notes.pid", Notebook([], 0))
let command = argv(1)
if command == "add" and argc() == 3 then
  book.added = book.added + 1
  book.notes = book.notes ++ [Note(argv(2), book.added)]
  write "note ", book.added, " stored\n"
elif command == "list" then
  if length(book.notes) == 0 then write "no notes yet\n" end
  for note in book.notes do write note.number : 3, ". ", note.text, "\n" end
else
  write "usage: brindle notes.b add \"text\" | brindle notes.b list\n"
end
