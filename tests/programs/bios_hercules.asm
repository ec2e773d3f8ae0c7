; Switches the Hercules card to 720x348 graphics with its register table,
; clears its page, then sets pixels in the interleaved page: (0,0), (9,1), (719,347) and the
; whole line y = 100. Ends with INT 20h.
        org 100h
        mov dx, 3BFh            ; configuration: graphics allowed, page 0
        mov al, 01h
        out dx, al
        mov dx, 3B8h            ; graphics, display off
        mov al, 02h
        out dx, al
        mov si, table
        xor ah, ah
crtc:   mov dx, 3B4h
        mov al, ah
        out dx, al
        inc dx
        lodsb
        out dx, al
        inc ah
        cmp ah, 12
        jb crtc
        mov dx, 3B8h            ; display on
        mov al, 0Ah
        out dx, al

        mov ax, 0B000h          ; clear the page: text mode left its cells there
        mov es, ax
        xor di, di
        xor ax, ax
        mov cx, 4000h
        rep stosw
        or byte [es:0000h], 80h
        or byte [es:2001h], 40h
        or byte [es:7E95h], 01h
        mov di, 25*90           ; line 100: bank 0, row 25
        mov cx, 90
        mov al, 0FFh
        rep stosb
        int 20h
table:  db 35h, 2Dh, 2Eh, 07h, 5Bh, 02h, 57h, 57h, 02h, 03h, 00h, 00h
