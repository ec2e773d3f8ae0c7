; A compiler stand-in that never registers a program: it writes a line and
; its command tail, then ends with exit code 0.
        org 100h
        mov si, hello
        call print_z
        ; the command tail: length at 80h, text from 81h
        mov si, 81h
        mov bl, [80h]
        xor bh, bh
        mov byte [si+bx], 0
        call print_z
        mov si, close
        call print_z
        mov al, 0
        jmp exit_al

hello   db 'tb running, tail [', 0
close   db ']', 13, 10, 0

%include "host_lib.inc"
