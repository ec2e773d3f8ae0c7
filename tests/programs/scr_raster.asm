; Raster operations between images in objects and on the EGA/VGA screen,
; and the plane selection. Each case prints the destination bitmap's bytes
; (or the plane registers, or screen pixels) through DOS.
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start

        ; copy: a source 10 pixels wide into a destination 20 wide
        new_bitmap 4, bm_s
        fill_pixels bm_s, 0, 1, 0A5h
        fill_pixels bm_s, 1, 1, 0FFh
        new_image im_s
        set_image im_s, bm_s, 0, 4, 0, 0, 10, 1, 0
        new_bitmap 4, bm_d
        fill_pixels bm_d, 1, 1, 0Fh
        fill_pixels bm_d, 2, 1, 0F0h
        new_image im_d
        set_image im_d, bm_d, 0, 4, 0, 0, 20, 1, 0
        rasterop 3, im_s, im_d
        show_pixels bm_d, 0, 4

        ; not-source over an all-zero source, at x = 3, 5 wide, 3 rows
        new_bitmap 6, bm_s
        new_image im_s
        set_image im_s, bm_s, 0, 2, 0, 0, 5, 3, 0
        new_bitmap 6, bm_d
        fill_pixels bm_d, 1, 1, 0AAh
        fill_pixels bm_d, 2, 1, 80h
        fill_pixels bm_d, 3, 1, 0AAh
        fill_pixels bm_d, 4, 1, 40h
        fill_pixels bm_d, 5, 1, 0AAh
        new_image im_d
        set_image im_d, bm_d, 0, 2, 3, 0, 5, 3, 0
        rasterop 6, im_s, im_d
        show_pixels bm_d, 0, 6

        ; exclusive or, twice, between different bit offsets
        new_bitmap 8, bm_s
        object_at bm_s
        add di, 4
        mov si, pattern
        mov cx, 8
        cld
        rep movsb
        push cs
        pop es
        new_image im_s
        set_image im_s, bm_s, 0, 4, 5, 0, 20, 2, 0
        new_bitmap 8, bm_d
        fill_pixels bm_d, 0, 4, 0Fh
        fill_pixels bm_d, 4, 4, 0F0h
        new_image im_d
        set_image im_d, bm_d, 0, 4, 2, 0, 24, 2, 0
        rasterop 2, im_s, im_d
        show_pixels bm_d, 0, 8
        rasterop 2, im_s, im_d
        show_pixels bm_d, 0, 8

        ; a source taller than the destination; then code 8
        new_bitmap 4, bm_s
        fill_pixels bm_s, 0, 4, 0FFh
        new_image im_s
        set_image im_s, bm_s, 0, 1, 0, 0, 8, 4, 0
        new_bitmap 4, bm_d
        new_image im_d
        set_image im_d, bm_d, 0, 1, 0, 0, 8, 2, 0
        rasterop 3, im_s, im_d
        show_pixels bm_d, 0, 4
        rasterop 8, im_s, im_d
        rasterop -1, im_s, im_d
        show_pixels bm_d, 0, 4

        ; a destination of 3 rows over a bitmap of 2: the rows it has
        new_bitmap 4, bm_d
        new_image im_d
        set_image im_d, bm_d, 0, 2, 0, 0, 16, 3, 0
        rasterop 3, im_s, im_d
        show_pixels bm_d, 0, 4

        ; _plane(5): plane 1 for reading and writing, write and read mode 0
        select_plane 5
        mov dx, 3CEh
        mov al, 4
        call read_register
        report 'read-map'
        mov dx, 3CEh
        mov al, 5
        call read_register
        report 'gc-mode'
        mov dx, 3C4h
        mov al, 2
        call read_register
        report 'map-mask'

        ; an object image onto plane 2 of the screen, and back into an object
        ginit 10h
        new_bitmap 4, bm_s
        fill_pixels bm_s, 0, 1, 0FFh
        fill_pixels bm_s, 2, 1, 81h
        fill_pixels bm_s, 3, 1, 42h
        new_image im_s
        set_image im_s, bm_s, 0, 2, 0, 0, 16, 2, 0
        new_image im_d
        set_image im_d, bm_d, 1, 80, 8, 10, 16, 2, 2
        rasterop 3, im_s, im_d
        mov cx, 8
        mov dx, 10
        call read_pixel
        report 'pixel-8-10'
        mov cx, 16
        mov dx, 10
        call read_pixel
        report 'pixel-16-10'
        mov cx, 22
        mov dx, 11
        call read_pixel
        report 'pixel-22-11'
        new_bitmap 4, bm_d
        new_image im_s
        set_image im_s, bm_d, 0, 2, 0, 0, 16, 2, 0
        rasterop 3, im_d, im_s
        show_pixels bm_d, 0, 4

        terminate
        mov al, 0
        jmp exit_al

; AL = register AL of the index port DX
read_register:
        out dx, al
        inc dx
        in al, dx
        mov ah, 0
        ret

; AX = the colour of pixel (CX, DX)
read_pixel:
        mov ah, 0Dh
        mov bh, 0
        int 10h
        mov ah, 0
        ret

pattern db 12h, 34h, 56h, 78h, 9Ah, 0BCh, 0DEh, 0F0h
        IMAGE_CLASS
        cell bm_s, 0
        cell bm_d, 1
        cell im_s, 2
        cell im_d, 3

        SCR_ROUTINES
%include "host_lib.inc"
