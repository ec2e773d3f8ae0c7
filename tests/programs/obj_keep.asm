; A mode-0 collection keeps what only the stack, only the PID register or
; only the single-character string cache holds, and discards what nothing
; scanned holds. A, on the stack, and B, in the PID register, are marked;
; C is the cached string of "C" (from _CODE); D's PID is kept only in a
; data cell, which no scan covers. Six hundred dropped structures make the
; block manager collect at least twice. Then A's and B's marks are read
; back, _CODE of "C" must give the same string with its character, and the
; use of D at line 77 ends in the "bad pid" report.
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

        mov di, c_pid                   ; C only in the cache
        call code_c
        mov word [line_cell], 11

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
        call print_space
        push ds
        pop es

        mov word [line_cell], 50
        mov di, c_again
        call code_c
        mov si, c_pid                   ; the same PID: 01
        mov di, c_again
        mov cx, 16
        repe cmpsb
        mov al, 1
        je .same
        mov al, 0
.same:  call print_hex8
        call print_space
        WHERESTRUCT [c_again]           ; its only character, at byte 4
        mov es, dx
        mov di, ax
        mov al, [es:di+4]
        call print_hex8
        call print_crlf
        push ds
        pop es

        mov word [line_cell], 77
        WHERESTRUCT [d_pid]
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

; _CODE of "C" (10-byte linkage, the code at 24, the string's PID at 10);
; the PID goes to the 16 bytes at DI.
code_c: mov ax, 'C'
        push ax
        mov cx, 12                      ; 14 bytes of the result, the linkage
        xor ax, ax
.zero:  push ax
        loop .zero
        db 0CDh, 18h, '_CODE', 0
        mov si, sp
        add si, 10
        call obj_copy16
        add sp, 26
        ret

desc    db 2, 0, 0, 4, 'Keep', 0, 0, 0, 0, 0, 0, 0, 0
c_pid   times 16 db 0
c_again times 16 db 0
count   dw 0
d_pid   times 16 db 0
reached db 'D was kept', 13, 10, 0

%include "host_lib.inc"
