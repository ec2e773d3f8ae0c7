; Builds strings and vectors of every element size through the standard
; procedures and reads their elements and bounds back through them. Each
; group of checks sets its own line number; a failed check reports the
; run-time error "check failed" at that line. When every check has passed
; the program calls _abort at line 300.
SLOTS   equ 12
HELLO   equ 0
EMPTY   equ 1
WORLDS  equ 2
JOINED  equ 3
SCRATCH equ 4
INTS    equ 5
REALS   equ 6
PTRS    equ 7
VEC     equ 8
VEC2    equ 9

%include "val_lib.inc"

        org 100h
        VAL_START 1000h, SLOTS      ; keep 64 KiB

        ; ---- strings --------------------------------------------------
        line 10
        literal HELLO, s_hello
        expect_upb HELLO, 5
        expect_lwb HELLO, 1
        line 11
        literal EMPTY, s_empty
        expect_upb EMPTY, 0
        expect_lwb EMPTY, 1

        line 20                     ; "hello" + " world" = "hello world"
        literal WORLDS, s_world
        push_pid HELLO
        push_pid WORLDS
        lead
        trap '_concat'
        add sp, 18
        pop_pid JOINED
        expect_upb JOINED, 11
        literal SCRATCH, s_hello_world
        compare JOINED, SCRATCH
        expect_ax 0
        line 21                     ; "" + " world" is a new string equal to " world"
        push_pid EMPTY
        push_pid WORLDS
        lead
        trap '_concat'
        add sp, 18
        pop_pid SCRATCH
        compare SCRATCH, WORLDS
        expect_ax 0
        lea si, [bp + SCRATCH * 16]
        lea di, [bp + WORLDS * 16]
        mov cx, 16
        repe cmpsb
        ensure ne

        line 30                     ; slice 7, 5 of "hello world" is "world"
        push_pid JOINED
        mov ax, 7
        push ax
        mov ax, 5
        push ax
        lead
        trap '_substrop'
        add sp, 6
        pop_pid SCRATCH
        expect_upb SCRATCH, 5
        literal VEC, s_world_only
        compare SCRATCH, VEC
        expect_ax 0
        line 31                     ; an empty slice at the start
        push_pid JOINED
        mov ax, 1
        push ax
        xor ax, ax
        push ax
        lead
        trap '_substrop'
        add sp, 6
        pop_pid SCRATCH
        compare SCRATCH, EMPTY
        expect_ax 0

        line 40                     ; orderings
        literal SCRATCH, s_abc
        literal VEC, s_abd
        compare SCRATCH, VEC
        test ax, ax
        ensure s
        compare VEC, SCRATCH
        test ax, ax
        ensure g
        compare HELLO, JOINED       ; "hello" begins "hello world"
        test ax, ax
        ensure s

        ; ---- 2-byte elements ------------------------------------------
        line 50                     ; -1..2, every element 7
        mov ax, -1
        push ax
        mov ax, 2
        push ax
        mov ax, 7
        push ax
        mov ax, 16
        push ax
        mov ax, 1
        push ax
        lead
        trap '_iliffeint'
        add sp, 12
        keep INTS
        expect_int INTS, -1, 7
        expect_int INTS, 2, 7
        expect_upb INTS, 2
        expect_lwb INTS, -1
        line 51                     ; element 0 := 1234
        push_pid INTS
        xor ax, ax
        push ax
        mov ax, 1234
        push ax
        lead
        trap '_subvassib'
        add sp, 22
        expect_int INTS, 0, 1234
        expect_int INTS, 1, 7
        line 52                     ; an empty integer vector 1..0
        mov ax, 1
        push ax
        xor ax, ax
        push ax
        push ax
        push ax
        push ax
        lead
        trap '_iliffeint'
        add sp, 12
        keep VEC
        expect_upb VEC, 0
        expect_lwb VEC, 1

        line 55                     ; _makevec 5: 7, 8, 9
        mov ax, 5
        push ax
        mov ax, 7
        push ax
        mov ax, 8
        push ax
        mov ax, 9
        push ax
        mov ax, 2                   ; E
        push ax
        mov ax, 3                   ; N
        push ax
        lead
        trap '_makevec'
        add sp, 14
        keep VEC
        expect_int VEC, 5, 7
        expect_int VEC, 6, 8
        expect_int VEC, 7, 9
        expect_lwb VEC, 5
        expect_upb VEC, 7

        ; ---- 1-byte elements ------------------------------------------
        line 60                     ; _makevec 1: 'a', 'b' is the string "ab"
        mov ax, 1
        push ax
        mov ax, 'a' * 256 + 'b'     ; e1 'a' highest, e2 'b' below it
        push ax
        mov ax, 1
        push ax
        mov ax, 2
        push ax
        lead
        trap '_makevec'
        add sp, 10
        keep VEC
        literal SCRATCH, s_ab
        compare VEC, SCRATCH
        expect_ax 0
        expect_upb VEC, 2

        ; ---- 4-byte elements ------------------------------------------
        line 70                     ; _makevec 0: 11223344h, 55667788h
        xor ax, ax
        push ax
        mov ax, 1122h
        push ax
        mov ax, 3344h
        push ax
        mov ax, 5566h
        push ax
        mov ax, 7788h
        push ax
        mov ax, 4
        push ax
        mov ax, 2
        push ax
        lead
        trap '_makevec'
        add sp, 16
        keep VEC
        expect_lwb VEC, 0
        expect_upb VEC, 1
        expect_int VEC, 0, 3344h    ; the low word of each element
        expect_int VEC, 1, 7788h

        ; ---- 8-byte elements ------------------------------------------
        line 80                     ; 1..3, every element 2.5
        iliffereal REALS, 1, 3, r_two_half
        expect_upb REALS, 3
        push_pid REALS
        mov ax, 3
        push ax
        lead
        trap '_subvr'
        add sp, 12
        expect_top r_two_half, 8
        line 81                     ; element 2 := 0.1, kept whole
        real_round_trip REALS, 2, r_tenth
        expect_top r_tenth, 8
        line 82                     ; _makevec 8: 2.5, 0.1 (stored in full)
        mov ax, -3
        push ax
        push word [r_two_half + 6]
        push word [r_two_half + 4]
        push word [r_two_half + 2]
        push word [r_two_half]
        push word [r_tenth + 6]
        push word [r_tenth + 4]
        push word [r_tenth + 2]
        push word [r_tenth]
        mov ax, 8
        push ax
        mov ax, 2
        push ax
        lead
        trap '_makevec'
        add sp, 24
        keep VEC
        expect_lwb VEC, -3
        expect_upb VEC, -2
        push_pid VEC
        mov ax, -2
        push ax
        lead
        trap '_subvr'
        add sp, 12
        expect_top r_tenth, 8

        ; ---- 16-byte elements -----------------------------------------
        line 90                     ; 0..2, every element the PID of "hello"
        xor ax, ax
        push ax
        mov ax, 2
        push ax
        push_pid HELLO
        mov ax, 16
        push ax
        mov ax, 1
        push ax
        lead
        trap '_iliffepntr'
        add sp, 26
        keep PTRS
        expect_upb PTRS, 2
        push_pid PTRS
        mov ax, 2
        push ax
        lead
        trap '_subvp'
        add sp, 4
        expect_top_slot HELLO
        line 91                     ; element 1 := "hello world"
        push_pid PTRS
        mov ax, 1
        push ax
        push_pid JOINED
        lead
        trap '_subvassp'
        add sp, 36
        push_pid PTRS
        mov ax, 1
        push ax
        lead
        trap '_subvp'
        add sp, 4
        expect_top_slot JOINED
        line 92                     ; _makevec 16: "hello", "hello world"
        mov ax, 1
        push ax
        push_pid HELLO
        push_pid JOINED
        mov ax, 16
        push ax
        mov ax, 2
        push ax
        lead
        trap '_makevec'
        add sp, 40
        keep VEC2
        push_pid VEC2
        mov ax, 1
        push ax
        lead
        trap '_subvp'
        add sp, 4
        expect_top_slot HELLO
        push_pid VEC2
        mov ax, 2
        push ax
        lead
        trap '_subvp'
        add sp, 4
        expect_top_slot JOINED

        ; ---- the end --------------------------------------------------
        VAL_PASSED

        VAL_END
s_hello         dw 5
                db 'hello'
s_empty         dw 0
s_world         dw 6
                db ' world'
s_hello_world   dw 11
                db 'hello world'
s_world_only    dw 5
                db 'world'
s_abc           dw 3
                db 'abc'
s_abd           dw 3
                db 'abd'
s_ab            dw 2
                db 'ab'
r_two_half      dq 2.5
r_tenth         dq 0.1
