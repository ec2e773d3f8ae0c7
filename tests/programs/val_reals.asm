; The real procedures on the program's own operand stack, each result
; checked byte for byte where it lies after the call: the four operations,
; negation, comparison, the two widenings, 0.1 through a real vector and
; through _readr (standard input holds "0.1"), infinities and a NaN
; compared and written. Standard output ends with what _writer wrote:
; " inf -inf nan 0.100000". When every check has passed the program
; calls _abort at line 300. With "a" on the command line it divides 1.0
; by -0.0 at line 40, with "b" 0.0 by 0.0 at line 41.
SLOTS   equ 2
REALS   equ 0

%include "val_lib.inc"

; %1 (a label) op %2 (a label) by procedure %3: the result, the left
; operand's place, must equal the 8 bytes at %4
%macro arith 4
        push_real %1
        push_real %2
        lead
        trap %3
        add sp, 10
        expect_top %4, 8
%endmacro
; _compopr of the reals at %1 and %2 must give %3
%macro order 3
        push_real %1
        push_real %2
        lead
        trap '_compopr'
        add sp, 18
        expect_ax (%3) & 0FFFFh
%endmacro
; _writer of the real at %1 to standard output after one blank
%macro write_real 1
        mov ax, 1                   ; the handle
        push ax
        push_real %1
        xor ax, ax                  ; the width
        push ax
        mov ax, 1                   ; the spaces
        push ax
        lead
        trap '_writer'
        add sp, 16
%endmacro

        org 100h
        VAL_START 1000h, SLOTS

        cmp byte [82h], 'a'
        je by_minus_zero
        cmp byte [82h], 'b'
        je zero_by_zero

        line 10
        arith r_1_5, r_2_25, '_plusr', r_3_75
        line 11                     ; the order matters
        arith r_1, r_3, '_minusr', r_minus_2
        arith r_3, r_1, '_minusr', r_2
        line 12
        arith r_1_5, r_minus_2, '_timesr', r_minus_3
        arith r_1, r_4, '_divr', r_0_25
        line 13                     ; 0.0 negated is -0.0
        push_real r_0
        lead
        trap '_negopr'
        add sp, 2
        expect_top r_minus_0, 8
        line 14
        order r_minus_0, r_0, 0
        order r_2, r_3, -1
        order r_3, r_2, 1
        line 15                     ; -5 widened into the reserve below it
        mov ax, -5
        push ax
        sub sp, 6
        lead
        trap '_float_top'
        add sp, 2
        expect_top r_minus_5, 8
        line 16                     ; 7 above 0.5
        mov ax, 7
        push ax
        push_real r_0_5
        sub sp, 6
        lead
        trap '_float_lower'
        add sp, 2
        expect_top r_0_5, 8
        expect_top r_7, 8

        ; ---- 0.1 kept whole -------------------------------------------
        line 20                     ; through a real vector
        iliffereal REALS, 1, 3, r_0_25
        real_round_trip REALS, 2, r_tenth
        push_real r_tenth
        lead
        trap '_compopr'
        add sp, 18
        expect_ax 0
        line 21                     ; through _readr from standard input
        xor ax, ax                  ; handle 0
        push ax
        sub sp, 6
        lead
        trap '_readr'
        add sp, 2
        mov si, sp
        mov di, r_read
        mov cx, 4
        rep movsw
        push_real r_tenth
        lead
        trap '_compopr'
        add sp, 18
        expect_ax 0

        ; ---- infinities and NaNs --------------------------------------
        line 30
        arith r_big, r_10, '_timesr', r_inf
        order r_inf, r_big, 1
        order r_inf, r_inf, 0
        push_real r_inf             ; inf - inf is a NaN: unordered
        push_real r_inf
        lead
        trap '_minusr'
        add sp, 10
        push_real r_1
        lead
        trap '_compopr'
        add sp, 18
        expect_ax 1
        order r_1, r_nan, 1
        arith r_1, r_inf, '_divr', r_0
        line 31
        write_real r_inf
        write_real r_minus_inf
        write_real r_nan
        write_real r_read

        VAL_PASSED

by_minus_zero:
        line 40
        push_real r_1
        push_real r_minus_0
        lead
        trap '_divr'
        add sp, 10
        jmp survived
zero_by_zero:
        line 41
        push_real r_0
        push_real r_0
        lead
        trap '_divr'
        add sp, 10
survived:
        mov ax, 4C00h
        int 21h

        VAL_END
r_0             dq 0.0
r_minus_0       dq -0.0
r_0_25          dq 0.25
r_0_5           dq 0.5
r_1             dq 1.0
r_1_5           dq 1.5
r_2             dq 2.0
r_minus_2       dq -2.0
r_2_25          dq 2.25
r_3             dq 3.0
r_minus_3       dq -3.0
r_3_75          dq 3.75
r_4             dq 4.0
r_minus_5       dq -5.0
r_7             dq 7.0
r_10            dq 10.0
r_tenth         dq 0.1
r_big           dq 1.0e308
r_inf           dd 0, 7FF00000h
r_minus_inf     dd 0, 0FFF00000h
r_nan           dd 0, 7FF80000h
r_read          dq 0.0
