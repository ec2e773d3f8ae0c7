# What a segment file may hold (`export proc`, `import proc`, classes), and
# what only a segment may: each mistake is a compile error. A segment is
# compiled with -o, and -o compiles only a segment.
export proc f()
end
import proc g() from averylongname
write "never runs\n"
#+ bad.b: segment bad
#+ bad.b: var total = 0
#+ bad.b: proc helper()
#+ bad.b: end
#+ bad.b: export proc ok(n: int) -> int
#+ bad.b:   return n + total
#+ bad.b: end
#+ good.b: segment good
#+ good.b: export proc ok()
#+ good.b: end
#+ late.b: write "x"
#+ late.b: segment late
#run
#! compile_errors.b:4:1: error: expected `export proc` only in a segment file (one that begins with `segment NAME`), found it in a program
#! export proc f()
#! ^
#! compile_errors.b:6:22: error: expected a segment name of at most 8 characters, found `averylongname` (13)
#! import proc g() from averylongname
#!                      ^
#= 2
#brindle -o bad.out bad.b
#! bad.b:2:5: error: expected only `export proc`, `import proc` and `class` declarations in segment `bad`, found a statement
#! var total = 0
#!     ^
#! bad.b:3:6: error: expected `export proc` in segment `bad`, found a procedure that is not exported
#! proc helper()
#!      ^
#! bad.b:6:14: error: expected a variable, found the unknown name `total`
#!   return n + total
#!              ^
#= 2
#brindle good.b
#! good.b:1:9: error: expected `brindle -o good.out` to compile segment `good`, which is not a program to run
#! segment good
#!         ^
#= 2
#brindle -o x.out late.b
#! late.b:2:1: error: expected `segment NAME` only as the first line of the file, found it on line 2
#! segment late
#! ^
#= 2
#brindle -o x.out compile_errors.b
#! compile_errors.b: error: expected a file that begins with `segment NAME` for -o, found a program
#= 2
