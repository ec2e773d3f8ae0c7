; The file and input procedures end to end, on files the test lays out and
; on standard input. Every result goes to standard output with _writei
; (one space after it), strings between brackets. Lines of output:
;   in1.txt "12 34\n": _readi, position, _readi, position, _eoi, _read_byte, _eoi
;   in2.txt "42": _readi, _eoi, _readi
;   in3.txt "1.5e-3 16777217 abc-12x pq": two _readr, _readi, _peek twice
;   in4.txt "ab\r\nx\"ab c\"y": _read_a_line, _reads, _read_byte, _SEEK(-1, 2)
;   _OPEN of a missing file, _CODE(65) and _CODE(193), _DECODE, _ARGC, _ARGV
;   standard input "7\nnext\nab^Zcd\nef\n": _readi, lines, _eoi, _read_byte,
;   then the next program (termination, initialisation) and the rest
        org 100h
%include "io_lib.inc"
        io_start
        make_string open_bracket, s_open
        make_string close_bracket, s_close
        make_string line_feed, s_newline
        make_string in1, s_name
        open_file s_name, 0
        mov [handle], ax
        read_word '_readi', [handle]
        call show
        seek_file [handle], 0, 1
        call show
        read_word '_readi', [handle]
        call show
        seek_file [handle], 0, 1
        call show
        read_word '_eoi', [handle]
        call show
        read_word '_read_byte', [handle]
        call show
        read_word '_eoi', [handle]
        call show
        close_file [handle]
        call newline

        make_string in2, s_name
        open_file s_name, 0
        mov [handle], ax
        read_word '_readi', [handle]
        call show
        read_word '_eoi', [handle]
        call show
        read_word '_readi', [handle]
        call show
        close_file [handle]
        call newline

        make_string in3, s_name
        open_file s_name, 0
        mov [handle], ax
        readr [handle], real
        writer 1, real, 0, 1
        readr [handle], real
        writer 1, real, 0, 1
        read_word '_readi', [handle]
        call show
        read_pid '_peek', [handle], s_item
        call show_string
        read_pid '_peek', [handle], s_item
        call show_string
        close_file [handle]
        call newline

        make_string in4, s_name
        open_file s_name, 0
        mov [handle], ax
        read_pid '_read_a_line', [handle], s_item
        call show_string
        read_pid '_reads', [handle], s_item
        call show_string
        read_word '_read_byte', [handle]
        call show
        seek_file [handle], -1, 2
        call show
        close_file [handle]
        call newline

        make_string missing, s_name
        open_file s_name, 0
        call show
        string_of_integer '_CODE', 65, s_item
        call show_string
        string_of_integer '_CODE', 193, s_other
        call show_string_other
        mov si, s_item
        mov di, s_other
        mov cx, 8
        repe cmpsw
        mov ax, 1
        je .same
        xor ax, ax
.same:  call show
        make_string e9, s_item
        decode s_item
        call show
        make_string empty, s_item
        decode s_item
        call show
        argc
        call show
        string_of_integer '_ARGV', 2, s_item
        call show_string
        string_of_integer '_ARGV', 9, s_item
        call show_string
        call newline

        read_word '_readi', 0
        call show
        read_pid '_read_a_line', 0, s_item
        call show_string
        read_pid '_read_a_line', 0, s_item
        call show_string
        read_word '_eoi', 0
        call show
        read_pid '_read_a_line', 0, s_item
        call show_string
        read_word '_read_byte', 0
        call show
        read_word '_eoi', 0
        call show
        ; the next program starts with a clear end-of-input flag
        terminate
        register_io_program
        make_string open_bracket, s_open
        make_string close_bracket, s_close
        make_string line_feed, s_newline
        read_word '_eoi', 0
        call show
        read_pid '_read_a_line', 0, s_item
        call show_string
        read_pid '_peek', 0, s_item
        call show_string
        read_pid '_peek', 0, s_item
        call show_string
        call newline

        terminate
        mov al, 0
        jmp exit_al

; AX on standard output with one space after it
show:   mov bx, ax
        writei 1, bx, 0, 1
        ret
; the string at s_item (or s_other) between brackets
show_string:
        writes 1, s_open
        writes 1, s_item
        writes 1, s_close
        ret
show_string_other:
        writes 1, s_open
        writes 1, s_other
        writes 1, s_close
        ret
newline:
        writes 1, s_newline
        ret

        literal in1, 'in1.txt'
        literal in2, 'in2.txt'
        literal in3, 'IN3.TXT'
        literal in4, 'in4.txt'
        literal missing, 'missing.txt'
        literal e9, {0E9h, 'x'}
        literal empty, ''
        literal open_bracket, '['
        literal close_bracket, ']'
        literal line_feed, {10}
handle          dw 0
real            dq 0
        cell s_name, 0
        cell s_item, 1
        cell s_other, 2
        cell s_open, 3
        cell s_close, 4
        cell s_newline, 5

%include "host_lib.inc"
