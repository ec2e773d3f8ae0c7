# abort: the run-time error "abort called"; objects still reach the store.
write "before\n"
if true then
  abort
end
write "never\n"
#> before
#~ 	 abort called
#~ line 4
#= 4
