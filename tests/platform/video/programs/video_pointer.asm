; The mouse cursor on a text screen: mode 3, a line of text, the cursor
; shown; ends at the first left button press with the pressed cell's
; column as its return code.
        org 100h
        mov ax, 0003h
        int 10h
        mov ah, 13h             ; "pointer" at row 0, column 0, attribute 1Fh
        mov al, 0
        mov bx, 001Fh
        mov cx, 7
        xor dx, dx
        push cs
        pop es
        mov bp, text
        int 10h
        xor ax, ax
        int 33h
        mov ax, 1
        int 33h
button: mov ax, 3
        int 33h
        test bx, 1
        jz button
        mov ax, 2
        int 33h
        mov ax, cx
        mov cl, 3
        shr ax, cl
        mov ah, 4Ch
        int 21h
text:   db 'pointer'
