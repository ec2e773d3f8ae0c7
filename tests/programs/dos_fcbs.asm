; The PSP as the program finds it at its start: AX (FFh in AL or AH for an
; FCB whose drive does not exist), then the drive byte and the 11 name
; bytes of the FCBs at 5Ch and 6Ch.
        org 100h
        mov [start_ax], ax
        jmp main
        %include "dos.inc"
main:   mov ax, [start_ax]
        call dos_print_hex
        mov si, 5Ch
        call show_fcb
        mov si, 6Ch
        call show_fcb
        call dos_newline
        dos_exit 0

show_fcb:
        lodsb
        call dos_print_hex8
        mov cx, 11
.name:  mov dl, [si]
        mov ah, 02h
        int 21h
        inc si
        loop .name
        mov dl, '|'
        mov ah, 02h
        int 21h
        ret

start_ax: dw 0
