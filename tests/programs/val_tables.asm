; Tables through the standard procedures, checked through them and through
; the records themselves (_wherestruct, _subvp): a new table, its growth,
; replacing, removing and nil values, _inittab, keys that share a bucket,
; the hash of "", "a" and "abc" in the entries, a real reaching a table by
; its address, and _classid of a table record. Each group sets its line; a
; failed check is the run-time error "check failed" there. When every
; check has passed the program calls _abort at line 300.
SLOTS   equ 12
T       equ 0                       ; the table
K       equ 1                       ; a key
V       equ 2                       ; a value
B       equ 3                       ; a bucket array
ROW     equ 4
E       equ 5                       ; an entry
T2      equ 6
S       equ 7                       ; a string

%include "val_lib.inc"

; an integer value slot as _tab_insi makes it: kind 1, the integer last
%macro int_slot 2
%1      db 1
        times 13 db 0
        dw %2
%endmacro

; the bucket array's R and Q of the table in slot %1 must be %2 and %3
%macro expect_sizes 3
        struct_pid %1, 16, B
        expect_upb B, %2
        subvp B, 0, ROW
        expect_upb ROW, %3
%endmacro
; the count of the table in slot %1 must be %2
%macro expect_count 2
        struct_word %1, 48
        expect_ax %2
%endmacro
; key slot K from the literal %1, then _tab_insi(T, K, %2)
%macro enter 2
        literal K, %1
        tab_insi T, K, %2
%endmacro
; _s_lookup(T, literal %1) must give the 16 bytes at %2
%macro expect_lookup 2
        literal K, %1
        s_lookup T, K
        expect_top %2, 16
%endmacro

        org 100h
        VAL_START 1000h, SLOTS      ; keep 64 KiB

        ; ---- a new table -------------------------------------------------
        line 10
        mcktab T, slot_default
        expect_lookup s_a, slot_default
        expect_count T, 0
        expect_sizes T, 1, 1
        line 11                     ; _classid of the record: "Table(**pn"
        push_pid T
        times 5 push ax
        trap '_classid'
        add sp, 10
        pop_pid S
        expect_upb S, 10
        expect_lwb S, 1
        literal K, s_class
        compare S, K
        expect_ax 0

        ; ---- growth: (1,1), (2,1), (2,2) ------------------------------------
        line 20
        enter s_a, 1
        enter s_b, 2
        expect_sizes T, 1, 1
        expect_count T, 2
        line 21                     ; the third key finds 2 > 1 x 1
        enter s_c, 3
        expect_sizes T, 2, 1
        expect_count T, 3
        line 22
        enter s_d, 4
        expect_sizes T, 2, 2
        expect_count T, 4
        line 23
        expect_lookup s_a, slot_1
        expect_lookup s_b, slot_2
        expect_lookup s_c, slot_3
        expect_lookup s_d, slot_4

        ; ---- replacing, 0, removing, nil ----------------------------------
        line 30                     ; a new value, the same count
        enter s_b, 5
        expect_count T, 4
        expect_lookup s_b, slot_5
        line 31                     ; the integer 0 is a value, not nil
        enter s_c, 0
        expect_lookup s_c, slot_0
        line 32                     ; nil removes; the count stays
        literal K, s_a
        tab_insp_nil T, K
        expect_lookup s_a, slot_default
        expect_count T, 4
        line 33                     ; nil under a new key is an entry of nil
        literal K, s_n
        tab_insp_nil T, K
        expect_count T, 5
        expect_lookup s_n, nil16
        line 34                     ; the next growth recounts b c d n e
        enter s_e, 6
        expect_sizes T, 4, 2
        expect_count T, 5
        expect_lookup s_a, slot_default
        expect_lookup s_e, slot_6

        ; ---- _inittab -------------------------------------------------
        line 40
        literal K, s_x
        literal V, s_hello
        push_pid K
        push_pid V
        push_pid T
        lead
        trap '_inittab'
        add sp, 34
        expect_top_slot T           ; the table in the key's place
        literal K, s_x
        s_lookup T, K
        expect_top_slot V

        ; ---- keys alike in their first 44 characters ---------------------
        line 50
        mcktab T2, nil16
        literal K, s_long1
        tab_insi T2, K, 1
        literal K, s_long2
        tab_insi T2, K, 2
        struct_pid T2, 16, B        ; both in the one bucket in use, in order
        subvp B, 0, ROW
        subvp ROW, 0, E
        struct_word E, 62           ; the value slot's integer
        expect_ax 1
        struct_pid E, 32, E         ; next
        struct_word E, 62
        expect_ax 2
        struct_pid E, 32, E
        lea si, [bp + E * 16]
        mov di, nil16
        mov cx, 16
        repe cmpsb
        ensure e
        line 51
        literal K, s_long2
        push_pid T2
        push_pid K
        lead
        trap '_s_lookup'
        add sp, 18
        expect_top slot_2, 16

        ; ---- the hash in the entries: 27, 178, 1995 ------------------------
        line 60
        mov si, hashes
.hash:  push si
        mcktab T2, nil16
        pop si
        push si
        literal K, si
        tab_insi T2, K, 1
        struct_pid T2, 16, B
        subvp B, 0, ROW
        subvp ROW, 0, E
        struct_word E, 64
        pop si
        mov bx, [si]
        add si, bx
        add si, 2
        cmp ax, [si]
        ensure e
        add si, 2
        cmp si, hashes_end
        jb .hash

        ; ---- a real, by its address -----------------------------------
        line 70
        literal K, s_r
        push_pid T
        push_pid K
        push cs
        mov ax, r_tenth
        push ax
        lead
        trap '_tab_insr'
        add sp, 38
        literal K, s_r
        s_lookup T, K
        expect_top slot_tenth, 16

        ; ---- the end --------------------------------------------------
        VAL_PASSED

        VAL_END
s_a             dw 1
                db 'a'
s_b             dw 1
                db 'b'
s_c             dw 1
                db 'c'
s_d             dw 1
                db 'd'
s_e             dw 1
                db 'e'
s_n             dw 1
                db 'n'
s_x             dw 1
                db 'x'
s_r             dw 1
                db 'r'
s_hello         dw 5
                db 'hello'
s_class         dw 10
                db 'Table(**pn'
s_long1         dw 60
                times 59 db 'q'
                db '1'
s_long2         dw 60
                times 59 db 'q'
                db '2'
; literals and the hash of each
hashes          dw 0
                dw 27
                dw 1
                db 'a'
                dw 178
                dw 3
                db 'abc'
                dw 1995
hashes_end:
nil16           times 16 db 0
int_slot slot_default, -7
int_slot slot_0, 0
int_slot slot_1, 1
int_slot slot_2, 2
int_slot slot_3, 3
int_slot slot_4, 4
int_slot slot_5, 5
int_slot slot_6, 6
r_tenth         dq 0.1
slot_tenth      db 2
                times 7 db 0
                dq 0.1
