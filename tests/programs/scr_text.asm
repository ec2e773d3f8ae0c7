; The screen procedures on the EGA/VGA: the text cursor, the text
; attribute, character cells, inserted and deleted lines, the cursor shape,
; a colour register and plus signs for pixels in text mode; then BIOS
; graphics mode 10h (the graphics cursor, the clear) and back to text.
; Each result is printed through DOS as "name=hex".
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start

        ; the text cursor
        gotoxy 10, 5
        wherex
        report 'wherex'
        wherey
        report 'wherey'
        call bios_cursor
        report 'bios-cursor'

        ; the text attribute (07h at the start) through the cells a clear fills
        textback 1
        textcol 14
        clearscreen
        call bios_cursor
        report 'home'
        getch
        report 'attr-1E'
        textback 4
        clearscreen
        getch
        report 'attr-4E'
        textcol 130
        clearscreen
        getch
        report 'attr-C2'

        ; three letters A in attribute 41h; the cursor stays
        gotoxy 2, 1
        setch 4141h, 3
        wherex
        report 'setch-x'
        getch
        report 'cell-2'
        gotoxy 4, 1
        getch
        report 'cell-4'
        gotoxy 5, 1
        getch
        report 'cell-5'

        ; a line inserted at row 1 in attribute 2Ch moves the letters down
        textback 2
        textcol 12
        gotoxy 0, 1
        insline
        gotoxy 2, 1
        getch
        report 'inserted'
        gotoxy 2, 2
        getch
        report 'moved-down'
        ; and deleted again: they come back up, the bottom row is blank
        gotoxy 0, 24
        setch 0E5Ah, 1
        gotoxy 0, 1
        delline
        gotoxy 2, 1
        getch
        report 'moved-up'
        gotoxy 0, 23
        getch
        report 'above-bottom'
        gotoxy 0, 24
        getch
        report 'bottom'

        ; the cursor shape and colour register 40h
        setcur 2, 5
        call bios_cursor
        mov ax, cx
        report 'shape'
        setpal 1, 2, 3, 40h
        mov ax, 1015h
        mov bx, 40h
        int 10h
        mov al, dh
        mov ah, 0
        report 'red'
        mov ax, cx
        report 'green-blue'

        ; lines in text mode: plus signs in the text attribute
        clearscreen
        draw_line 0, 0, 3, 0, 9
        call bios_cursor
        report 'after-line'
        gotoxy 0, 0
        getch
        report 'plus-0'
        gotoxy 3, 0
        getch
        report 'plus-3'
        gotoxy 4, 0
        getch
        report 'blank-4'
        draw_line 5, 7, 5, 2, 9
        gotoxy 5, 2
        getch
        report 'up-2'
        gotoxy 5, 7
        getch
        report 'up-7'
        gotoxy 5, 8
        getch
        report 'up-8'

        ; BIOS graphics: the graphics cursor, the BIOS cursor left alone
        gotoxy 7, 3
        ginit 10h
        call bios_mode
        report 'mode'
        call bios_cursor
        mov bx, dx
        gotoxy 100, 200
        wherex
        report 'graphics-x'
        wherey
        report 'graphics-y'
        call bios_cursor
        sub dx, bx
        mov ax, dx
        report 'bios-moved'
        ; the clear blanks the picture and the Hercules page, cursor at y = 350
        draw_line 20, 30, 20, 30, 12
        call read_pixel
        report 'pixel'
        mov ax, 0B000h
        mov es, ax
        mov byte [es:10h], 55h
        push cs
        pop es
        clearscreen
        call read_pixel
        report 'cleared'
        mov ax, 0B000h
        mov es, ax
        mov al, [es:10h]
        mov ah, 0
        push cs
        pop es
        report 'page'
        wherex
        report 'clear-x'
        wherey
        report 'clear-y'

        ; text again: BIOS mode 3, the text cursor
        textmode
        call bios_mode
        report 'text-mode'
        gotoxy 7, 3
        wherex
        report 'text-x'
        wherey
        report 'text-y'

        terminate
        mov al, 0
        jmp exit_al

; DX = cursor row and column of page 0, CX = its shape
bios_cursor:
        mov ah, 3
        mov bh, 0
        int 10h
        mov ax, dx
        ret

; AX = the BIOS video mode
bios_mode:
        mov ah, 0Fh
        int 10h
        mov ah, 0
        ret

; AX = the colour of pixel (20, 30)
read_pixel:
        mov ah, 0Dh
        mov bh, 0
        mov cx, 20
        mov dx, 30
        int 10h
        mov ah, 0
        ret

        SCR_ROUTINES
%include "host_lib.inc"
