; Registers a program, sets its line to 300 and traps a name that differs
; from a table name only in letter case. Nothing behind the site may run.
        org 100h
        call register_program
        mov word [line_cell], 300
        db 0CDh, 18h, '_Writei', 0
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

reached db 'not reached', 13, 10, 0

%include "host_lib.inc"
