; Writes 30 numbered lines to standard output and ends: a program that
; only writes lines, which leaves an ordinary scrolling terminal.
        org 100h
        mov cx, 30
        mov bl, 0
next:   inc bl
        mov al, bl
        aam                     ; AH tens, AL units
        add ax, 3030h
        mov [number], ah
        mov [number+1], al
        mov dx, line
        mov ah, 09h
        int 21h
        loop next
        int 20h
line:   db 'line '
number: db '00', 13, 10, '$'
