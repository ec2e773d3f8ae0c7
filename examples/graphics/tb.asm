; A graphics demonstration: run it as "tb.exe" under brindle (EGA/VGA) or
; brindle built with the Hercules card. It stands in for a compiled
; Brindle program and uses only the standard procedures.
;
;   1. graphics mode (_ginit 10h, the Hercules card's page on that build)
;      and a clear screen;
;   2. a title written to standard output: on the EGA/VGA it appears at
;      the BIOS cursor, on the Hercules page it is drawn at the graphics
;      cursor from the ROM font;
;   3. a frame and sixteen lines between two edges, one colour each;
;   4. an emblem, 32 x 32 pixels in a bitmap object, combined with the
;      screen: copied into plane 2 (red) and, moved a little, exclusive-ored
;      into plane 1 (green), where the two overlap it turns yellow;
;   5. plane 2's copy brought back into a second object with another raster
;      operation, and that object drawn pixel by pixel with _line, so the
;      round trip shows on the Hercules card too (which has no planes: its
;      PC keeps plain memory behind the A000h window).
;
; The screen stays in graphics mode at the end, for the snapshot
; (BRINDLE_SCREENSHOT). The folder that is drive C: needs a "7layer.sys".
        cpu 8086
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start
        make_string title, s_title

        ginit 10h
        clearscreen
        gotoxy 8, 20
        writes 1, s_title

        ; the frame
        draw_line 0, 30, 639, 30, 7
        draw_line 639, 30, 639, 339, 7
        draw_line 639, 339, 0, 339, 7
        draw_line 0, 339, 0, 30, 7

        ; sixteen lines from the left edge to the bottom edge
        mov word [x_end], 40
        mov word [y_start], 60
        mov word [colour], 1
.art:   draw_line 40, [y_start], [x_end], 320, [colour]
        add word [x_end], 18
        add word [y_start], 16
        inc word [colour]
        cmp word [colour], 17
        jne .art

        ; the emblem in an object
        new_bitmap 128, bm_emblem
        object_at bm_emblem
        add di, 4
        mov si, emblem
        mov cx, 128
        cld
        rep movsb
        push cs
        pop es
        new_image im_emblem
        set_image im_emblem, bm_emblem, 0, 4, 0, 0, 32, 32, 0

        ; onto the screen: plane 2, then plane 1 twelve pixels on
        new_image im_red
        set_image im_red, bm_emblem, 1, 80, 440, 60, 32, 32, 2
        new_image im_green
        set_image im_green, bm_emblem, 1, 80, 452, 72, 32, 32, 1
        rasterop 3, im_emblem, im_red
        rasterop 2, im_emblem, im_green

        ; plane 2 back into a second object, drawn with _line at (440, 200)
        new_bitmap 128, bm_copy
        new_image im_copy
        set_image im_copy, bm_copy, 0, 4, 0, 0, 32, 32, 0
        rasterop 3, im_red, im_copy
        call draw_copy

        terminate
        mov al, 0
        jmp exit_al

; Plots every set pixel of the copy's 32 rows of 4 bytes in colour 14.
draw_copy:
        object_at bm_copy
        push ds
        push es
        pop ds
        lea si, [di + 4]
        push cs
        pop es
        mov di, copy
        mov cx, 128
        cld
        rep movsb
        pop ds
        xor bx, bx               ; pixel number, 32 a row
.pixel: mov si, bx
        mov cl, 3
        shr si, cl
        mov al, [copy + si]
        mov cx, bx
        and cl, 7
        shl al, cl
        test al, 80h
        jz .next
        mov ax, bx
        and ax, 31
        add ax, 440
        mov [x_end], ax
        mov ax, bx
        mov cl, 5
        shr ax, cl
        add ax, 200
        mov [y_start], ax
        push bx
        plot [x_end], [y_start], 14
        pop bx
.next:  inc bx
        cmp bx, 32 * 32
        jne .pixel
        ret

x_end   dw 0
y_start dw 0
colour  dw 0
        literal title, 'Brindle: lines, text and raster operations'
        IMAGE_CLASS
        cell s_title, 0
        cell bm_emblem, 1
        cell im_emblem, 2
        cell im_red, 3
        cell im_green, 4
        cell bm_copy, 5
        cell im_copy, 6

; A ring with a cross, 32 x 32, four bytes a row.
emblem:
        db 000h, 000h, 000h, 000h, 000h, 01Fh, 0F8h, 000h
        db 000h, 0FFh, 0FFh, 000h, 001h, 0FFh, 0FFh, 080h
        db 003h, 0FFh, 0FFh, 0C0h, 007h, 0E0h, 007h, 0E0h
        db 00Fh, 0C0h, 003h, 0F0h, 01Fh, 000h, 000h, 0F8h
        db 03Eh, 080h, 001h, 07Ch, 03Eh, 040h, 002h, 07Ch
        db 03Ch, 020h, 004h, 03Ch, 078h, 010h, 008h, 01Eh
        db 078h, 008h, 010h, 01Eh, 078h, 004h, 020h, 01Eh
        db 078h, 002h, 040h, 01Eh, 078h, 001h, 080h, 01Eh
        db 078h, 001h, 080h, 01Eh, 078h, 002h, 040h, 01Eh
        db 078h, 004h, 020h, 01Eh, 078h, 008h, 010h, 01Eh
        db 078h, 010h, 008h, 01Eh, 03Ch, 020h, 004h, 03Ch
        db 03Eh, 040h, 002h, 07Ch, 03Eh, 080h, 001h, 07Ch
        db 01Fh, 000h, 000h, 0F8h, 00Fh, 0C0h, 003h, 0F0h
        db 007h, 0E0h, 007h, 0E0h, 003h, 0FFh, 0FFh, 0C0h
        db 001h, 0FFh, 0FFh, 080h, 000h, 0FFh, 0FFh, 000h
        db 000h, 01Fh, 0F8h, 000h, 000h, 000h, 000h, 000h
copy    times 128 db 0

        SCR_ROUTINES
%include "host_lib.inc"
