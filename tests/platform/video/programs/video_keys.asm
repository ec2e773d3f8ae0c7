; Keys from the window: mode 10h, "ready", then two keys printed as
; "key=XXXX" (INT 16h) and the end.
        org 100h
        mov ax, 0010h
        int 10h
        mov dx, ready
        mov ah, 09h
        int 21h
        mov bp, 2
key:    xor ah, ah
        int 16h
        mov si, keyname
        call print_hex
        mov dx, crlf
        mov ah, 09h
        int 21h
        dec bp
        jnz key
        int 20h

%include "bios_print.inc"
ready:  db 'ready', 13, 10, '$'
keyname: db 'key=$'
crlf:   db 13, 10, '$'
