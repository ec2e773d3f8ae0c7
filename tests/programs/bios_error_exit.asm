; Uses the screen (clears it through INT 10h), writes a message to standard
; error through DOS and ends with return code 3.
        org 100h
        mov ax, 0600h
        mov bh, 1Fh
        xor cx, cx
        mov dx, 184Fh
        int 10h
        mov ah, 40h
        mov bx, 2
        mov cx, message_end - message
        mov dx, message
        int 21h
        mov ax, 4C03h
        int 21h
message: db 'error report on standard error', 13, 10
message_end:
