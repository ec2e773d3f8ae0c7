; Writes a word straight into colour text memory (row 5, column 10, white
; on green) without any BIOS call, then waits about a second by watching the
; tick count at 0040:006C, and ends.
        org 100h
        mov ax, 0B800h
        mov es, ax
        mov di, (5*80+10)*2
        mov si, word_text
        mov ah, 2Fh
.copy:  lodsb
        or al, al
        jz .wait
        stosw
        jmp .copy
.wait:  mov ax, 0040h
        mov es, ax
        mov bx, [es:006Ch]
.spin:  mov ax, [es:006Ch]
        sub ax, bx
        cmp ax, 18
        jb .spin
        int 20h
word_text: db 'direct', 0
