; Code that rewrites itself as it runs, as a DOS program: each pass of the
; loop patches the immediate of an instruction ahead of it in the same loop
; (ADD BX, imm8), 12 million passes. The return code is BL (80h).
        cpu 8086
        bits 16
        org 100h

        xor bx, bx
        xor ax, ax
        mov dx, 200
outer:  mov cx, 60000
again:  mov [cs:patch + 2], al
patch:  add bx, byte 0
        inc al
        loop again
        dec dx
        jnz outer
        mov al, bl
        mov ah, 4Ch
        int 21h
