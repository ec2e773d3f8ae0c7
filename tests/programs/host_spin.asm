; An interrupted program: "s" stores a string as a root (its PID written to
; "spin.pid" with _writep), says "spinning" and loops for ever at line 42,
; until a signal ends the run; "r" reads the string back from the store and
; writes it.
        cpu 8086
        org 100h
%include "io_lib.inc"
        io_start
        make_string newline_text, s_newline
        make_string pid_file, s_file
        string_of_integer '_ARGV', 2, s_item   ; the first argument
        decode s_item
        cmp ax, 's'
        je spin_run
        open_file s_file, 0
        mov [handle], ax
        read_pid '_readp', [handle], s_item
        close_file [handle]
        writes 1, s_item
        writes 1, s_newline
        terminate
        mov al, 0
        jmp exit_al

spin_run:
        make_string kept_text, s_item
        create_file s_file
        mov [handle], ax
        writep [handle], s_item
        close_file [handle]
        make_string spinning_text, s_item
        writes 1, s_item
        mov word [line_cell], 42
.spin:  jmp .spin

        literal newline_text, {10}
        literal pid_file, 'spin.pid'
        literal kept_text, 'kept across the interrupt'
        literal spinning_text, {'spinning', 10}
handle  dw 0
        cell s_newline, 1
        cell s_file, 2
        cell s_item, 3

%include "host_lib.inc"
