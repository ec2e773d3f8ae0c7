; Structures and classes through the standard procedures: a structure of
; counts 1, 1, 1 (its descriptor, then 12 zero bytes), _isop against its
; own class and one with the same name and other counts, _validstruct
; replacing the PID's address by the structure's, and _comppntr of nil and
; nil and of nil and a structure. When every check has passed the program
; calls _abort at line 300. One letter on the command line picks a fault
; instead: "a" _validstruct with the wrong class at line 40, "b" a
; descriptor of counts 0, 0, 0 at line 41, "c" one of counts -1, 0, 0
; (65520 bytes in 16-bit arithmetic) at line 42.
SLOTS   equ 2
R       equ 0                       ; a structure
S       equ 1

%include "val_lib.inc"

; _formstruct of the descriptor at %1: the new PID into slot %2
%macro formstruct 2
        sub sp, 16
        push cs
        mov ax, %1
        push ax
        lead
        trap '_formstruct'
        add sp, 6
        pop_pid %2
%endmacro
; _isop(descriptor %1, slot %2) must give %3
%macro isop 3
        push_pid %2
        push cs
        mov ax, %1
        push ax
        lead
        trap '_isop'
        add sp, 22
        expect_ax %3
%endmacro

        org 100h
        VAL_START 1000h, SLOTS

        mov al, [82h]
        cmp al, 'a'
        je wrong_class
        cmp al, 'b'
        je size_zero
        cmp al, 'c'
        je size_over

        line 10                     ; 16 bytes of descriptor, 12 zero bytes
        formstruct d_one_each, R
        wherestruct R
        push ds
        mov ds, dx
        mov si, ax
        mov di, d_one_each
        mov cx, 16
        repe cmpsb
        pop ds
        ensure e
        wherestruct R
        push ds
        mov ds, dx
        mov si, ax
        add si, 16
        mov cx, 12
.zero:  lodsb
        or al, al
        jnz .nonzero
        loop .zero
.nonzero:
        pop ds
        or cx, cx
        ensure z

        line 20                     ; the same name, other counts: another class
        isop d_one_each, R, 1
        isop d_other_counts, R, 0

        line 30                     ; the PID's address becomes the structure's
        push ss
        lea ax, [bp + R * 16]
        push ax
        push cs
        mov ax, d_one_each
        push ax
        lead
        trap '_validstruct'
        mov si, sp
        cmp dx, [si + 8]            ; +6 of the block, the return address gone
        ensure e
        cmp ax, [si + 6]
        ensure e
        add sp, 10
        push dx                     ; the same bytes as _wherestruct gives
        push ax
        wherestruct R
        pop bx
        pop cx
        cmp ax, bx
        ensure e
        cmp dx, cx
        ensure e

        line 35                     ; pointers: nil and nil, nil and R
        push_nil
        push_nil
        lead
        trap '_comppntr'
        add sp, 34
        expect_ax 0
        push_nil
        push_pid R
        lead
        trap '_comppntr'
        add sp, 34
        expect_ax 1

        VAL_PASSED

wrong_class:
        formstruct d_one_each, R
        line 40
        push ss
        lea ax, [bp + R * 16]
        push ax
        push cs
        mov ax, d_other_counts
        push ax
        lead
        trap '_validstruct'
        add sp, 10
        jmp survived
size_zero:
        line 41
        formstruct d_zero, R
        jmp survived
size_over:
        line 42
        formstruct d_negative, R
survived:
        mov ax, 4C00h
        int 21h

        VAL_END
d_one_each      db 1, 1, 1, 4, 'Pair', 0, 0, 0, 0, 0, 0, 0, 0
d_other_counts  db 1, 2, 1, 4, 'Pair', 0, 0, 0, 0, 0, 0, 0, 0
d_zero          db 0, 0, 0, 4, 'None', 0, 0, 0, 0, 0, 0, 0, 0
d_negative      db -1, 0, 0, 4, 'Huge', 0, 0, 0, 0, 0, 0, 0, 0
