; The standard handles and the named devices, one group per line:
;   44h/00h on handles 3 (AUX) and 4 (PRN); a write to each (counts)
;   NUL opened: 44h/00h, a write (count), a read (count), close
;   SUB\nul.txt and NOPE\NUL opened
;   "via CON" written through CON
;   F opened until the handle table is full: the first handle, how many
;   opened, the error that ended it
        org 100h
        %include "dos.inc"
        mov ax, 4400h
        mov bx, 3
        int 21h
        mov ax, dx
        call dos_show
        mov ax, 4400h
        mov bx, 4
        int 21h
        mov ax, dx
        call dos_show
        mov ah, 40h
        mov bx, 3
        mov cx, aux_end - aux_text
        mov dx, aux_text
        int 21h
        call dos_show
        mov ah, 40h
        mov bx, 4
        mov cx, prn_end - prn_text
        mov dx, prn_text
        int 21h
        call dos_show
        call dos_newline

        mov ax, 3D02h
        mov dx, nul
        int 21h
        mov bx, ax
        mov ax, 4400h
        int 21h
        mov ax, dx
        call dos_show
        mov ah, 40h
        mov cx, 5
        mov dx, aux_text
        int 21h
        call dos_show
        mov ah, 3Fh
        mov cx, 5
        mov dx, buffer
        int 21h
        call dos_show
        mov ah, 3Eh
        int 21h
        call dos_result
        call dos_newline

        mov ax, 3D00h
        mov dx, sub_nul
        int 21h
        call dos_result
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov ax, 3D00h
        mov dx, nope_nul
        int 21h
        call dos_result
        call dos_newline

        mov ax, 3D01h
        mov dx, con
        int 21h
        mov bx, ax
        mov ah, 40h
        mov cx, con_end - con_text
        mov dx, con_text
        int 21h
        mov ah, 3Eh
        int 21h

        xor si, si              ; how many
.open:  mov ax, 3D00h
        mov dx, file_f
        int 21h
        jc .full
        or si, si
        jnz .counted
        call dos_show           ; the first handle
.counted:
        inc si
        jmp .open
.full:  xchg ax, si
        call dos_print_hex
        xchg ax, si
        stc
        call dos_result
        call dos_newline
        dos_exit 0

aux_text: db "aux text", 13, 10
aux_end:
prn_text: db "prn text", 13, 10
prn_end:
con_text: db "via CON", 13, 10
con_end:
nul:      db "nul", 0
sub_nul:  db "SUB\nul.txt", 0
nope_nul: db "NOPE\NUL", 0
con:      db "CON", 0
file_f:   db "F", 0
buffer:   times 5 db 0
