; A text screen made with the screen procedures, for a look at it on a
; terminal: a blue screen, a title at the cursor, a run of cells written
; with _setch, three lines with one inserted between them in other colours,
; and a prompt; a key ends it.
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start
        make_string title, s_title
        make_string lines, s_lines
        make_string inserted, s_inserted
        make_string ready, s_ready

        textback 1
        textcol 15
        clearscreen
        gotoxy 5, 2
        writes 1, s_title
        gotoxy 5, 4
        setch 4E2Ah, 10          ; yellow stars on red
        gotoxy 0, 6
        writes 1, s_lines
        textback 2
        textcol 0
        gotoxy 0, 7
        insline                  ; a green line where "line two" was
        gotoxy 0, 7
        writes 1, s_inserted
        gotoxy 0, 20
        writes 1, s_ready
        read_word '_read_byte', 0  ; a key
        terminate
        mov al, 0
        jmp exit_al

        literal title, 'Brindle screen'
        literal lines, {'line one', 10, 'line two', 10, 'line three'}
        literal inserted, 'inserted'
        literal ready, 'ready'
        cell s_title, 0
        cell s_lines, 1
        cell s_inserted, 2
        cell s_ready, 3

        SCR_ROUTINES
%include "host_lib.inc"
