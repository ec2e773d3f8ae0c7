; Reports its own run-time error at line 12 through _saerror.
        org 100h
        call register_program
        mov word [line_cell], 12
        push cs
        mov ax, message
        push ax                 ; the message's address: offset, then segment above it
        db 0CDh, 18h, '_saerror', 0
        add sp, 4
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

message db 'bad thing happened', 0
reached db 'not reached', 13, 10, 0

%include "host_lib.inc"
