; Switches to mode 10h, draws one pixel, waits for a key and ends.
        org 100h
        mov ax, 0010h
        int 10h
        mov ax, 0C0Eh
        xor bh, bh
        mov cx, 320
        mov dx, 175
        int 10h
        xor ah, ah
        int 16h
        int 20h
