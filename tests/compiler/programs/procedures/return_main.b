# return in the main program ends it normally.
write "before\n"
if argc() < 5 then
  return
end
write "never\n"
#> before
#= 255
