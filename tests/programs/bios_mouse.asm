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
        call print
        pop ax
        mov si, yname
        call print
        int 20h

; Prints the $-ended name at SI and AX in hex.
print:  push ax
        mov dx, si
        mov ah, 09h
        int 21h
        pop ax
        mov cx, 4
.digit: rol ax, 1
        rol ax, 1
        rol ax, 1
        rol ax, 1
        push ax
        and al, 0Fh
        add al, '0'
        cmp al, '9'
        jbe .out
        add al, 7
.out:   mov dl, al
        mov ah, 02h
        int 21h
        pop ax
        loop .digit
        ret
xname:  db 'x=$'
yname:  db ' y=$'
