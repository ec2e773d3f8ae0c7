; Joins, slices and vectors made in a loop, most of them dropped at once,
; so that the collector runs many times (every 501st block request, and
; whenever memory is short: the program keeps most of it for itself) while
; the program keeps its strings only in stack slots below the PID register.
; Each round checks the new join and slice against literals; a failed
; check reports "check failed" at line 10 + the step. After 2000 rounds the
; program calls _abort at line 300.
%include "val_lib.inc"

%macro same 2                       ; slots %1 and %2 hold equal strings
        push_pid %1
        push_pid %2
        push ax
        trap '_compstr'
        add sp, 34
        test ax, ax
        ensure z
%endmacro

SLOTS   equ 6
LEFT    equ 0
RIGHT   equ 1
JOINED  equ 2
WANTED  equ 3
SLICE   equ 4
WANTED2 equ 5
ROUNDS  equ 2000

        org 100h
        VAL_START 8000h, SLOTS      ; keep 512 KiB: objects get what is left,
                                    ; far less than the rounds make
        line 1
        literal LEFT, s_left
        literal RIGHT, s_right
        literal WANTED, s_joined
        literal WANTED2, s_slice
        mov word [rounds], ROUNDS

round:  line 11                     ; join
        push_pid LEFT
        push_pid RIGHT
        push ax
        trap '_concat'
        add sp, 18
        pop_pid JOINED
        same JOINED, WANTED

        line 12                     ; slice 4, 9 of the join
        push_pid JOINED
        mov ax, 4
        push ax
        mov ax, 9
        push ax
        push ax
        trap '_substrop'
        add sp, 6
        pop_pid SLICE
        same SLICE, WANTED2

        line 13                     ; a dropped vector of 200 integers
        mov ax, 1
        push ax
        mov ax, 200
        push ax
        mov ax, [rounds]
        push ax
        push ax
        push ax
        push ax
        trap '_iliffeint'
        add sp, 12

        line 14                     ; a dropped string from a literal
        push cs
        mov ax, s_joined
        push ax
        push ax
        trap '_llstring'
        add sp, 6

        dec word [rounds]
        jz done
        jmp round

done:   VAL_PASSED

        VAL_END
rounds          dw 0
s_left          dw 10
                db 'persistent'
s_right         dw 8
                db ' objects'
s_joined        dw 18
                db 'persistent objects'
s_slice         dw 9
                db 'sistent o'
