# Start-up and end alone, to subtract from the others.
write 0, "\n"
