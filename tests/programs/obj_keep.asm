; A mode-0 collection keeps what only the stack or only the PID register
; holds, and discards what nothing scanned holds. A, on the stack, and B, in
; the PID register, are marked; D's PID is kept only in a data cell, which
; no scan covers. Six hundred dropped structures make the block manager
; collect at least twice. Then A's and B's marks are read back, and the use
; of D at line 77 ends in the "bad pid" report.
        org 100h
%include "obj_lib.inc"
        mov sp, OBJ_STACK_TOP
        call obj_register
        mov word [line_cell], 10

        FORMSTRUCT desc                 ; A stays at [a_slot] on the stack
        mov bp, sp
        WHERESTRUCT [bp]
        mov es, dx
        mov di, ax
        mov byte [es:di+16], 'A'
        push ds
        pop es

        FORMSTRUCT desc                 ; B into the PID register
        mov si, sp
        mov di, OBJ_PID_REGISTER
        call obj_copy16
        add sp, 16
        WHERESTRUCT [OBJ_PID_REGISTER]
        mov es, dx
        mov di, ax
        mov byte [es:di+16], 'B'
        push ds
        pop es

        FORMSTRUCT desc                 ; D only in a data cell
        mov si, sp
        mov di, d_pid
        call obj_copy16
        add sp, 16

        mov word [count], 600
churn:  FORMSTRUCT desc
        add sp, 16
        dec word [count]
        jnz churn

        WHERESTRUCT [bp]
        mov es, dx
        mov di, ax
        mov al, [es:di+16]
        call print_hex8
        call print_space
        WHERESTRUCT [OBJ_PID_REGISTER]
        mov es, dx
        mov di, ax
        mov al, [es:di+16]
        call print_hex8
        call print_crlf

        mov word [line_cell], 77
        WHERESTRUCT [d_pid]
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

desc    db 2, 0, 0, 4, 'Keep', 0, 0, 0, 0, 0, 0, 0, 0
count   dw 0
d_pid   times 16 db 0
reached db 'D was kept', 13, 10, 0

%include "host_lib.inc"
