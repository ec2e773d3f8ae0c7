; A persistence round trip: run it as "tb.exe" under brindle, twice.
;
;   brindle write   builds a vector of three strings and a vector of three
;                   reals under one outer pointer vector, writes the outer
;                   vector's PID to "roundtrip.pid" with _writep (which makes
;                   it a root of the store), writes the values to standard
;                   output, and ends: _terminate puts the objects in the store.
;   brindle read    reads the PID back from "roundtrip.pid" with _readp,
;                   reaches the elements through the vector procedures (the
;                   objects come back from the store) and writes the same
;                   values again.
;
; The folder that is drive C: needs a "7layer.sys" naming the store files.
        cpu 8086
        org 100h
%include "io_lib.inc"
        io_start
        make_string newline_text, s_newline
        make_string space_text, s_space
        make_string pid_file, s_file
        string_of_integer '_ARGV', 2, s_item   ; the first argument
        decode s_item
        cmp ax, 'w'
        je write_run
        cmp ax, 'r'
        je read_run
        make_string usage_text, s_item
        writes 1, s_item
        jmp finish

write_run:
        ; the strings vector 1..3
        push_word 1
        push_word 3
        push_pid nil
        push_word 16
        push_word 1
        push ax
        trap '_iliffepntr'
        add sp, 26
        copy_pid IO_PID_REGISTER, v_strings
        make_string text1, s_item
        store_pointer v_strings, 1, s_item
        make_string text2, s_item
        store_pointer v_strings, 2, s_item
        make_string text3, s_item
        store_pointer v_strings, 3, s_item
        ; the reals vector 1..3, its values copied in whole
        push_word 1
        push_real real1
        push_real real2
        push_real real3
        push_word 8
        push_word 3
        push ax
        trap '_makevec'
        add sp, 32
        copy_pid IO_PID_REGISTER, v_reals
        ; the outer vector 1..2
        push_word 1
        push_word 2
        push_pid nil
        push_word 16
        push_word 1
        push ax
        trap '_iliffepntr'
        add sp, 26
        copy_pid IO_PID_REGISTER, v_outer
        store_pointer v_outer, 1, v_strings
        store_pointer v_outer, 2, v_reals

        create_file s_file
        mov [handle], ax
        writep [handle], v_outer
        close_file [handle]
        call show_values
        jmp finish

read_run:
        open_file s_file, 0
        mov [handle], ax
        cmp ax, -1
        jne .opened
        make_string missing_text, s_item
        writes 1, s_item
        jmp finish
.opened:
        read_pid '_readp', [handle], v_outer
        close_file [handle]
        call show_values

finish:
        terminate
        mov al, 0
        jmp exit_al

; The strings on one line, the reals on the next, read from v_outer.
show_values:
        load_pointer v_outer, 1, v_strings
        upper_bound v_strings
        mov [count], ax
        mov word [index], 1
.string:
        mov ax, [index]
        cmp ax, [count]
        jg .strings_done
        load_pointer v_strings, [index], s_item
        writes 1, s_item
        writes 1, s_space
        inc word [index]
        jmp .string
.strings_done:
        writes 1, s_newline
        load_pointer v_outer, 2, v_reals
        upper_bound v_reals
        mov [count], ax
        mov word [index], 1
.real:
        mov ax, [index]
        cmp ax, [count]
        jg .reals_done
        push_pid v_reals
        push_word [index]
        push ax
        trap '_subvr'
        add sp, 12
        pop_real value
        writer 1, value, 0, 1
        inc word [index]
        jmp .real
.reals_done:
        writes 1, s_newline
        ret

        literal newline_text, {10}
        literal space_text, ' '
        literal pid_file, 'roundtrip.pid'
        literal text1, 'persistent'
        literal text2, 'objects'
        literal text3, 'live on'
        literal usage_text, {'usage: brindle write, then brindle read', 10}
        literal missing_text, {'no roundtrip.pid: run brindle write first', 10}
real1   dq 3.25
real2   dq -0.5
real3   dq 333333.3333333333
        cell nil, 0
handle  dw 0
count   dw 0
index   dw 0
value   dq 0
        cell s_newline, 1
        cell s_space, 2
        cell s_file, 3
        cell s_item, 4
        cell v_strings, 5
        cell v_reals, 6
        cell v_outer, 7

%include "host_lib.inc"
