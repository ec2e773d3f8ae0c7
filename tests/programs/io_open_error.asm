; _OPEN of an existing file with access mode 3 ends the program at line 21
; with "invalid file access", after the attempt is named on standard output.
        org 100h
%include "io_lib.inc"
        io_start
        mov word [line_cell], 21
        make_string there, s_name
        open_file s_name, 3
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

        literal there, 'there.txt'
reached db 'not reached', 13, 10, 0
        cell s_name, 0

%include "host_lib.inc"
