; A child for the exec tests: shows its command tail, whether its PSP names
; a parent, and its own path from the end of its environment; exits with 42.
        org 100h
        %include "dos.inc"
        print label
        mov ah, 40h
        mov bx, 1
        mov dx, 81h
        xor ch, ch
        mov cl, [80h]
        int 21h
        print close
        mov ax, [16h]               ; parent PSP: set, and not this one
        mov bx, cs
        cmp ax, bx
        je .orphan
        or ax, ax
        jz .orphan
        print has_parent
.orphan:
        mov es, [2Ch]               ; the path behind the variables
        xor di, di
        xor al, al
        mov cx, 8000h
.skip:  repne scasb                 ; end of one variable
        cmp byte [es:di], 0
        jne .skip
        add di, 3                   ; the final NUL, then the word 0001h
        push ds
        push es
        pop ds
        mov dx, di
.scan:  cmp byte [di], 0
        je .shown
        inc di
        jmp .scan
.shown: mov cx, di
        sub cx, dx
        mov ah, 40h
        mov bx, 1
        int 21h
        pop ds
        call dos_newline
        dos_exit 42

label:      db "child [$"
close:      db "]$"
has_parent: db " parent $"
