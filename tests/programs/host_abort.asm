; Shows Returncode before and after registering, then calls _abort at
; line 7.
        org 100h
        db 0CDh, 18h, 'Returncode', 0
        call print_hex16
        call print_space
        call register_program
        db 0CDh, 18h, 'Returncode', 0
        call print_hex16
        call print_crlf
        mov word [line_cell], 7
        xor ax, ax
        push ax                 ; leading word
        db 0CDh, 18h, '_abort', 0
        add sp, 2
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

reached db 'not reached', 13, 10, 0

%include "host_lib.inc"
