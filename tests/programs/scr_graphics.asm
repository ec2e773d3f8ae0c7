; A graphics screen for the snapshot tests, the same program on both
; adapters: a frame, a fan of lines in the sixteen colours, the lines of
; the edge cases twice as large, a line of text at the graphics cursor
; (drawn on the Hercules page; on the EGA/VGA it goes to standard output
; and appears at the BIOS cursor), and an image from an object copied into
; plane 1 and combined into plane 0 of the EGA/VGA screen.
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start
        make_string title, s_title

        ginit 10h
        clearscreen

        ; the frame
        draw_line 0, 0, 639, 0, 15
        draw_line 639, 0, 639, 347, 15
        draw_line 639, 347, 0, 347, 15
        draw_line 0, 347, 0, 0, 15

        ; the fan: sixteen lines from (160, 300), one a colour
        mov word [colour], 0
        mov word [x_end], 10
.fan:   draw_line 160, 300, [x_end], 120, [colour]
        add word [x_end], 20
        inc word [colour]
        cmp word [colour], 16
        jne .fan

        ; the edge cases' lines, from (400, 200), twice as large
        draw_line 400, 200, 410, 204, 14
        draw_line 430, 210, 420, 206, 13
        draw_line 440, 200, 444, 210, 12
        draw_line 460, 210, 470, 200, 11
        draw_line 480, 214, 480, 204, 10
        draw_line 490, 204, 490, 214, 9
        draw_line 500, 206, 500, 206, 15

        ; text at (16, 40) of the graphics cursor
        gotoxy 16, 40
        writes 1, s_title

        ; a 16 x 16 image with a diagonal and a border
        new_bitmap 32, bm_sprite
        object_at bm_sprite
        add di, 4
        mov si, sprite
        mov cx, 32
        cld
        rep movsb
        push cs
        pop es
        new_image im_sprite
        set_image im_sprite, bm_sprite, 0, 2, 0, 0, 16, 16, 0
        new_image im_plane1
        set_image im_plane1, bm_sprite, 1, 80, 300, 60, 16, 16, 1
        new_image im_plane0
        set_image im_plane0, bm_sprite, 1, 80, 308, 64, 16, 16, 0
        rasterop 3, im_sprite, im_plane1
        rasterop 2, im_sprite, im_plane0

        terminate
        mov al, 0
        jmp exit_al

colour  dw 0
x_end   dw 0
sprite  db 0FFh, 0FFh, 0C0h, 01h, 0A0h, 01h, 90h, 01h, 88h, 01h, 84h, 01h, 82h, 01h, 81h, 01h
        db 80h, 81h, 80h, 41h, 80h, 21h, 80h, 11h, 80h, 09h, 80h, 05h, 80h, 03h, 0FFh, 0FFh
        literal title, 'Brindle graphics'
        IMAGE_CLASS
        cell s_title, 0
        cell bm_sprite, 1
        cell im_sprite, 2
        cell im_plane1, 3
        cell im_plane0, 4

        SCR_ROUTINES
%include "host_lib.inc"
