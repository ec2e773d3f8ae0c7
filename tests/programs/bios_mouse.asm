; Resets the mouse driver, shows its cursor, waits until the left button is
; down, prints the position as "x=XXXX y=YYYY" and ends.
        org 100h
        xor ax, ax
        int 33h
        mov ax, 1
        int 33h
.poll:  mov ax, 3
        int 33h
        test bx, 1
        jz .poll
        push dx
        mov si, xname
        mov ax, cx
        call print_hex
        pop ax
        mov si, yname
        call print_hex
        int 20h

%include "bios_print.inc"
xname:  db 'x=$'
yname:  db ' y=$'
