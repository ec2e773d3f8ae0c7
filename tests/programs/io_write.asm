; The output procedures end to end: field widths and the 49-character
; padding rule, six-decimal reals, booleans, space counts up to and beyond
; the 37-space literal, strings with line feeds, and a raw PID, first to
; standard output (through the screen sink and the text stream), then to a
; file made with _CREATE (raw writes). Items are separated by "|".
        org 100h
%include "io_lib.inc"
        io_start
        make_string bar, s_bar
        make_string a_lf_b, s_alfb
        make_string empty, s_empty
        make_string out_name, s_name

        writei 1, -32768, 8, 2
        writes 1, s_bar
        writei 1, 5, 25, 0
        writes 1, s_bar
        writei 1, 5, 26, 0
        writei 1, 5, 0, 0
        writei 1, 5, -4, 0
        writes 1, s_bar
        writei 1, 12345, 3, 0
        writes 1, s_bar
        writer 1, pi, 12, 0
        writes 1, s_bar
        writer 1, one, 0, 0
        writer 1, minus_quarter, 0, 1
        writer 1, ten_to_20, 0, 0
        writes 1, s_bar
        writeb 1, 1, 10, 1
        writeb 1, 0, 10, 1
        writeb 1, 8000h, 0, 0
        writes 1, s_bar
        writei 1, 1, 0, 37
        writei 1, 2, 0, 40
        writei 1, 3, 0, -1
        writes 1, s_bar
        writes 1, s_alfb
        writes 1, s_empty
        writes 1, s_bar
        writep 1, s_alfb
        writes 1, s_bar

        create_file s_name
        mov [handle], ax
        writei [handle], -7, 4, 1
        writes [handle], s_alfb
        writes [handle], s_empty
        writeb [handle], 0, 9, 0
        writer [handle], half, 10, 2
        writep [handle], s_alfb
        close_file [handle]

        terminate
        mov al, 0
        jmp exit_al

        literal bar, '|'
        literal a_lf_b, {'a', 10, 'b'}
        literal empty, ''
        literal out_name, 'out.txt'
pi              dq 3.14159265358979
one             dq 1.0
minus_quarter   dq -0.25
ten_to_20       dq 1e20
half            dq 0.5
handle          dw 0
        cell s_bar, 0
        cell s_alfb, 1
        cell s_empty, 2
        cell s_name, 3

%include "host_lib.inc"
