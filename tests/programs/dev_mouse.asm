; The mouse procedures over INT 33h: presence, the position and buttons
; after the driver's reset, one interrupt for every call (counted by a
; handler hooked in front of the driver), and a driver whose reset does
; not answer. Results are printed through DOS.
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start
        mov ax, 3533h            ; the driver's vector
        int 21h
        mov [driver], bx
        mov [driver + 2], es
        push cs
        pop es

        mousepres
        report 'present'
        mouseshow
        mousehide
        mousex
        report 'x'
        mousey
        report 'y'
        mousebut
        report 'buttons'

        ; a counting handler in front of the driver
        mov dx, counting
        mov ax, 2533h
        int 21h
        mousex
        mousey
        mousebut
        mouseshow
        mov ax, [calls]
        report 'interrupts'

        ; a handler that answers nothing: AX stays 0
        mov dx, silent
        mov ax, 2533h
        int 21h
        mousepres
        report 'absent'

        push ds
        lds dx, [driver]
        mov ax, 2533h
        int 21h
        pop ds
        terminate
        mov al, 0
        jmp exit_al

counting:
        inc word [cs:calls]
        jmp far [cs:driver]
silent:
        iret

driver  dd 0
calls   dw 0

        SCR_ROUTINES
%include "host_lib.inc"
