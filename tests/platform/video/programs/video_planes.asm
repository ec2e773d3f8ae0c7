; Mode 10h drawn through the EGA/VGA planes: four quarters by set/reset
; (red, green over blue, yellow), then a white diagonal from (100,0) to
; (449,349) in write mode 2 through the bit mask and the latches. Prints
; "drawn", waits for a key and ends.
        org 100h
        mov ax, 0010h
        int 10h
        mov ax, 0A000h
        mov es, ax
        mov dx, 3CEh
        mov ax, 0F01h           ; enable set/reset for all four planes
        out dx, ax
        mov si, quarters
quarter:
        lodsb                   ; colour, FFh after the last quarter
        cmp al, 0FFh
        je diagonal
        mov ah, al
        xor al, al              ; graphics register 0: set/reset
        out dx, ax
        lodsw                   ; offset of the quarter's first byte
        mov di, ax
        mov bx, 175             ; lines
line:   push di
        mov cx, 40              ; bytes a line: 320 pixels
        rep stosb               ; set/reset gives every plane its bit
        pop di
        add di, 80
        dec bx
        jnz line
        jmp quarter

diagonal:
        mov ax, 0001h           ; set/reset off
        out dx, ax
        mov ax, 0205h           ; write mode 2: the CPU byte is the colour
        out dx, ax
        xor bx, bx              ; y; x = y + 100
pixel:  mov ax, bx
        add ax, 100
        mov cx, ax
        and cl, 7
        mov ah, 80h
        shr ah, cl
        mov al, 08h             ; the bit mask lets only this pixel through
        out dx, ax
        mov ax, bx              ; offset y * 80 + x / 8
        mov cl, 4
        shl ax, cl
        mov di, ax
        shl ax, 1
        shl ax, 1
        add di, ax
        mov ax, bx
        add ax, 100
        shr ax, 1
        shr ax, 1
        shr ax, 1
        add di, ax
        mov al, [es:di]         ; the latches take the byte's other pixels
        mov byte [es:di], 0Fh
        inc bx
        cmp bx, 350
        jb pixel
        mov ax, 0FF08h          ; bit mask and write mode as the BIOS left them
        out dx, ax
        mov ax, 0005h
        out dx, ax
        jmp video_done

%include "video_done.inc"
quarters:
        db 4
        dw 0
        db 2
        dw 40
        db 1
        dw 175 * 80
        db 14
        dw 175 * 80 + 40
        db 0FFh
