; _ARGC and _ARGV(1) of the host's own command line, then _CREATE of a file
; in a folder that does not exist, which ends the program at line 9 with
; the name on standard output and "path not found".
        org 100h
%include "io_lib.inc"
        io_start
        make_string open_bracket, s_open
        make_string close_bracket, s_close
        argc
        mov bx, ax
        writei 1, bx, 0, 1
        string_of_integer '_ARGV', 1, s_item
        writes 1, s_open
        writes 1, s_item
        writes 1, s_close
        mov word [line_cell], 9
        make_string nowhere, s_item
        create_file s_item
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

        literal open_bracket, '['
        literal close_bracket, ']'
        literal nowhere, 'nofolder\new.txt'
reached db 'not reached', 13, 10, 0
        cell s_item, 0
        cell s_open, 1
        cell s_close, 2

%include "host_lib.inc"
