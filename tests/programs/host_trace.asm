; Traces lines 1 to 25: each line calls _trace with the word BEEFh and the
; leading word on the stack, so the debugger's stack dump begins 0 BEEF.
; Ends normally after writing "done"; the host then exits with 255.
        org 100h
        call register_program
        mov cx, 25
        mov word [line_cell], 1
.line:  push cx
        mov ax, 0BEEFh
        push ax
        xor ax, ax
        push ax                 ; leading word
        db 0CDh, 18h, '_trace', 0
        add sp, 4
        pop cx
        inc word [line_cell]
        loop .line
        mov si, done
        call print_z
        mov al, 0
        jmp exit_al

done    db 'done', 13, 10, 0

%include "host_lib.inc"
