; Mode 13h drawn pixel by pixel through INT 10h function 0Ch: four
; quarters of 160x100 in colours 28h, 04h, 09h and 0Fh. Prints "drawn",
; waits for a key and ends.
        org 100h
        mov ax, 0013h
        int 10h
        xor dx, dx              ; y
row:    xor cx, cx              ; x
col:    xor si, si
        cmp cx, 160
        jb left
        inc si
left:   cmp dx, 100
        jb top
        add si, 2
top:    mov al, [colours + si]
        mov ah, 0Ch
        xor bh, bh
        int 10h
        inc cx
        cmp cx, 320
        jb col
        inc dx
        cmp dx, 200
        jb row
        jmp video_done

%include "video_done.inc"
colours: db 28h, 04h, 09h, 0Fh
