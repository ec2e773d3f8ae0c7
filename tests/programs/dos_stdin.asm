; Standard input as a byte stream, one result per line:
;   44h/00h on handle 0                   the device information word
;   08h twice                             the first two bytes, one each
;   3Fh on handle 0 until it gives 0      every byte that is left, in hex
        org 100h
        %include "dos.inc"
        mov ax, 4400h
        xor bx, bx
        int 21h
        mov ax, dx
        call dos_show
        call dos_newline

        mov ah, 08h
        int 21h
        call dos_print_hex8
        mov ah, 08h
        int 21h
        call dos_print_hex8
        call dos_newline

.read:  mov ah, 3Fh
        xor bx, bx
        mov cx, 5               ; small reads, so a pair of bytes can straddle two
        mov dx, buffer
        int 21h
        jc .failed
        or ax, ax
        jz .done
        mov cx, ax
        mov si, buffer
.byte:  lodsb
        call dos_print_hex8
        loop .byte
        jmp .read
.failed:
        call dos_show
.done:  call dos_newline
        dos_exit 0

buffer: times 5 db 0
