; Coloured text through INT 10h, then mode 10h with pixels, a character,
; the XOR pixel mode, a write through the sequencer's map mask, a read
; through the read map select, and colour registers through the ports.
; Ends with INT 20h; the screen then holds exactly those pixels.
        org 100h
        mov ax, 0003h           ; colour text
        int 10h
        mov ah, 02h             ; cursor to row 0, column 0
        xor bh, bh
        xor dx, dx
        int 10h
        mov ax, 0948h           ; 'H' yellow on blue
        mov bx, 001Eh
        mov cx, 1
        int 10h
        mov ah, 02h
        mov dx, 0001h
        int 10h
        mov ax, 0969h           ; 'i' white on red
        mov bx, 004Fh
        int 10h
        mov ah, 02h
        mov dx, 0002h
        int 10h
        mov ax, 0E21h           ; '!' by teletype
        int 10h

        mov ax, 0010h           ; EGA 640x350, 16 colours
        int 10h
        xor si, si              ; colour squares: colour c at x = 10c, y = 10, 8x8
square: mov di, 0
row:    mov bp, 0
col:    mov ax, si
        mov cl, 10
        mul cl
        add ax, bp
        mov cx, ax              ; x
        mov dx, 10
        add dx, di              ; y
        mov ax, si
        mov ah, 0Ch
        xor bh, bh
        int 10h
        inc bp
        cmp bp, 8
        jb col
        inc di
        cmp di, 8
        jb row
        inc si
        cmp si, 16
        jb square

        mov ax, 0C0Fh           ; white at (200,100), then XOR 3: colour 12
        mov cx, 200
        mov dx, 100
        int 10h
        mov ax, 0C83h
        int 10h

        mov ah, 02h             ; 'A' in yellow at row 5, column 30
        xor bh, bh
        mov dx, 051Eh
        int 10h
        mov ax, 0941h
        mov bx, 000Eh
        mov cx, 1
        int 10h

        mov dx, 3C4h            ; map mask: plane 2 only (red)
        mov ax, 0402h
        out dx, ax
        mov ax, 0A000h
        mov es, ax
        mov byte [es:300*80+10], 0FFh   ; pixels 80-87 of line 300
        mov ax, 0F02h
        out dx, ax
        mov dx, 3CEh            ; read map select: plane 2, read it back
        mov ax, 0204h
        out dx, ax
        mov al, [es:300*80+10]
        mov [readback], al
        mov ax, 0004h
        out dx, ax

        mov dx, 3C8h            ; colour register 40h := (1, 2, 3)
        mov al, 40h
        out dx, al
        inc dx
        mov al, 1
        out dx, al
        mov al, 2
        out dx, al
        mov al, 3
        out dx, al
        mov ax, 1010h           ; colour register 41h := (4, 5, 6) by the BIOS
        mov bx, 41h
        mov dh, 4
        mov ch, 5
        mov cl, 6
        int 10h
        int 20h
readback: db 0
