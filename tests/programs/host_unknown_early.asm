; Traps an unknown name before any program has registered.
        org 100h
        db 0CDh, 18h, '_nosuch', 0
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

reached db 'not reached', 13, 10, 0

%include "host_lib.inc"
