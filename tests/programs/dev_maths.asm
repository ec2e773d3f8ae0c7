; The mathematical functions through their parameter blocks: each result
; printed through DOS as 16 hexadecimal digits (the double's bits, high
; first) or 4 (_TRUNCATE's integer); domain reports go to standard error.
        org 100h
%include "io_lib.inc"
%include "scr_lib.inc"
        io_start

%macro function_case 2            ; procedure, label of the argument
        copy_real %2
        maths %1, work
        call print_work
%endmacro
%macro truncate_case 1
        truncate %1
        call print_hex16
        call print_crlf
%endmacro
%macro copy_real 1
        mov si, %1
        mov di, work
        mov cx, 4
        cld
        rep movsw
%endmacro

        function_case '_SQRT', minus_four
        function_case '_SQRT', minus_zero
        function_case '_SQRT', six_and_a_quarter
        function_case '_LN', zero
        function_case '_LN', minus_one
        function_case '_EXP', exp_finite
        function_case '_EXP', exp_over
        function_case '_EXP', minus_800
        function_case '_SIN', ten_to_16
        function_case '_SIN', ten_to_15
        function_case '_COS', one
        function_case '_TAN', one
        function_case '_ATAN', one
        truncate_case minus_1_9
        truncate_case t65537_9
        truncate_case t40000
        truncate_case infinity
        terminate
        mov al, 0
        jmp exit_al

print_work:
        mov ax, [work + 6]
        call print_hex16
        mov ax, [work + 4]
        call print_hex16
        mov ax, [work + 2]
        call print_hex16
        mov ax, [work]
        call print_hex16
        call print_crlf
        ret

work                dq 0.0
minus_four          dq -4.0
minus_zero          dq -0.0
six_and_a_quarter   dq 6.25
zero                dq 0.0
minus_one           dq -1.0
exp_finite          dq 709.78
exp_over            dq 709.7823
minus_800           dq -800.0
ten_to_16           dq 1e16
ten_to_15           dq 1e15
one                 dq 1.0
minus_1_9           dq -1.9
t65537_9            dq 65537.9
t40000              dq 40000.0
infinity            dq __?Infinity?__

        SCR_ROUTINES
%include "host_lib.inc"
