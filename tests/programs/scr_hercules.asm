; The screen on the Hercules card: the card's CRT controller registers
; after each switch, the graphics cursor of characters drawn from the ROM
; font (advance, new line, the wrap below y = 0), the bytes of a drawn
; glyph, single pixels at the page's corners, with colours 0 and 2 and off
; the page, and the lines of the edge cases, each alone on the page. Results are printed through DOS (standard output is a
; file here, so nothing lands on the page).
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start
        make_string ninety, s_ninety
        make_string one, s_one
        make_string lf, s_lf
        make_string letter, s_letter

        ginit 0
        call show_crtc
        clearscreen
        wherex
        report 'clear-x'
        wherey
        report 'clear-y'

        ; 90 characters fill a line; the 91st starts the next, 8 lower in y
        writes 1, s_ninety
        wherex
        report 'line-x'
        wherey
        report 'line-y'
        writes 1, s_one
        wherex
        report 'next-x'
        ; a line feed (after its carriage return, a cell without drawing)
        gotoxy 16, 12
        writes 1, s_lf
        wherex
        report 'lf-x'
        wherey
        report 'lf-y'
        writes 1, s_lf
        wherey
        report 'wrap-y'

        ; the letter A with its first glyph row at y = 100, its last at 93
        gotoxy 0, 100
        writes 1, s_letter
        mov bx, 100
.rows:  mov ax, bx
        call hercules_offset
        mov ax, 0B000h
        mov es, ax
        mov al, [es:di]
        push cs
        pop es
        call print_hex8
        call print_space
        dec bx
        cmp bx, 92
        jne .rows
        call print_crlf

        ; pixels
        clearscreen
        plot 0, 0, 1
        plot 719, 347, 1
        mov ax, 0B000h
        mov es, ax
        mov byte [es:2001h], 0FFh
        push cs
        pop es
        plot 9, 1, 0
        plot 17, 1, 2
        plot 720, 0, 1
        plot -1, 0, 1
        plot 0, 348, 1
        plot 0, -4, 1
        mov ax, 0B000h
        mov es, ax
        mov si, show_offsets
.show:  lodsw
        cmp ax, 0FFFFh
        je .shown
        mov di, ax
        mov al, [es:di]
        call print_hex8
        call print_space
        jmp .show
.shown: push cs
        pop es
        call print_crlf
        call page_sum
        report 'lit-bytes'

        ; the edge cases' lines: each alone on the page, rows 0-7 of its first byte
        mov word [edge], edge_lines
.line:  clearscreen
        mov si, [edge]
        draw_line [si], [si + 2], [si + 4], [si + 6], 1
        mov bx, 0
.row:   mov ax, bx
        call hercules_offset
        mov ax, 0B000h
        mov es, ax
        mov al, [es:di]
        push cs
        pop es
        call print_hex8
        call print_space
        inc bx
        cmp bx, 8
        jne .row
        call print_crlf
        add word [edge], 8
        cmp word [edge], edge_lines_end
        jne .line

        textmode
        call show_crtc
        terminate
        mov al, 0
        jmp exit_al

; the CRT controller's registers 0 to 11, read back through 3B4h/3B5h
show_crtc:
        xor bl, bl
.next:  mov dx, 3B4h
        mov al, bl
        out dx, al
        inc dx
        in al, dx
        call print_hex8
        call print_space
        inc bl
        cmp bl, 12
        jne .next
        call print_crlf
        ret

; DI = the page offset of line AX, column 0
hercules_offset:
        push ax
        push dx
        mov di, ax
        and di, 3
        mov cl, 13
        shl di, cl               ; 2000h x (y mod 4)
        shr ax, 1
        shr ax, 1
        mov dx, 90
        mul dx
        add di, ax               ; + 90 x (y div 4)
        pop dx
        pop ax
        ret

; AX = the number of non-zero bytes of the 32 KiB page
page_sum:
        push es
        mov ax, 0B000h
        mov es, ax
        xor di, di
        xor dx, dx
        mov cx, 8000h
.byte:  cmp byte [es:di], 0
        je .zero
        inc dx
.zero:  inc di
        loop .byte
        mov ax, dx
        pop es
        ret

show_offsets    dw 0000h, 7E95h, 2001h, 2002h, 005Ah, 1E96h, 0FFFFh
edge            dw 0
edge_lines      dw 0, 0, 5, 2
                dw 5, 2, 0, 0
                dw 0, 0, 2, 5
                dw 0, 5, 5, 0
                dw 5, 7, 5, 2
                dw 5, 2, 5, 7
                dw 3, 3, 3, 3
edge_lines_end:

        literal ninety, {'0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!"#$%&()*+,-./:;<=>?@[]^_|\~'}
        literal one, '1'
        literal lf, {10}
        literal letter, 'A'
        cell s_ninety, 0
        cell s_one, 1
        cell s_lf, 2
        cell s_letter, 3

        SCR_ROUTINES
%include "host_lib.inc"
