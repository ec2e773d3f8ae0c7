; Console input through INT 21h, one result per line:
;   0Ah buffered line               count and text
;   01h, 08h, 06h (DL=FFh)          the keys, and "z"/"n" for 06h's zero flag
;   0Bh                             input status
;   3Fh on handle 0, three times    count and bytes, up to the end (count 0)
;   01h at the end of input         1Ah
        org 100h
        %include "dos.inc"
        mov dx, line
        mov ah, 0Ah
        int 21h
        xor ah, ah
        mov al, [line + 1]
        print_hex
        mov bl, [line + 1]
        xor bh, bh
        mov byte [line + 2 + bx], '$'
        print line + 2
        call dos_newline

        mov ah, 01h
        int 21h
        xor ah, ah
        print_hex
        mov ah, 08h
        int 21h
        xor ah, ah
        print_hex
        mov ah, 06h
        mov dl, 0FFh
        int 21h
        mov bl, 'n'
        jnz .flag
        mov bl, 'z'
.flag:  xor ah, ah
        print_hex
        mov dl, bl
        mov ah, 02h
        int 21h
        call dos_newline

        mov ah, 0Bh
        int 21h
        xor ah, ah
        print_hex
        call dos_newline

        mov cx, 3
.reads: push cx
        mov ah, 3Fh
        xor bx, bx
        mov cx, 100
        mov dx, buffer
        int 21h
        print_hex
        mov cx, ax
        mov ah, 40h
        mov bx, 1
        mov dx, buffer
        int 21h
        mov dl, '|'
        mov ah, 02h
        int 21h
        pop cx
        loop .reads
        call dos_newline

        mov ah, 01h
        int 21h
        xor ah, ah
        print_hex
        call dos_newline
        dos_exit 0

line:   db 20, 0
        times 22 db 0
buffer: times 100 db 0
