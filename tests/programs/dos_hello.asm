; Hello world on standard output, then the command tail in brackets
; (written through handle 1), exit code 0.
        org 100h
        %include "dos.inc"
        print hello
        mov ah, 40h
        mov bx, 1
        mov dx, open_bracket
        mov cx, 1
        int 21h
        mov ah, 40h
        mov bx, 1
        mov dx, 81h
        xor ch, ch
        mov cl, [80h]
        int 21h
        mov ah, 40h
        mov bx, 1
        mov dx, close_bracket
        mov cx, 3
        int 21h
        dos_exit 0

hello:          db "Hello, world!", 13, 10, "$"
open_bracket:   db "["
close_bracket:  db "]", 13, 10
