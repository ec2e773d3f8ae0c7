; The Hercules card in 720x348 graphics (configuration and mode control:
; the card shows graphics by them); the page cleared, then its left half
; lit on the upper 174 lines, written into the four interleaved banks.
; Waits for a key and ends.
        org 100h
        mov dx, 3BFh            ; configuration: graphics allowed, page 0
        mov al, 01h
        out dx, al
        mov dx, 3B8h            ; graphics, display on
        mov al, 0Ah
        out dx, al

        mov ax, 0B000h
        mov es, ax
        xor di, di
        xor ax, ax
        mov cx, 4000h
        rep stosw
        xor bx, bx              ; y
line:   mov ax, bx              ; offset 2000h * (y & 3) + 90 * (y >> 2)
        shr ax, 1
        shr ax, 1
        mov cx, 90
        mul cx
        mov di, ax
        mov ax, bx
        and ax, 3
        mov cl, 13
        shl ax, cl
        add di, ax
        mov cx, 45              ; 360 pixels
        mov al, 0FFh
        rep stosb
        inc bx
        cmp bx, 174
        jb line
        jmp video_done

%include "video_done.inc"
