; Walks the chain that obj_many left in the store, from node 1 (its PID in
; "first.pid") to the last node and back through the predecessors,
; checking each node's number; prints how many nodes it met, or
; "wrong node" with the count so far.
        org 100h
%include "obj_lib.inc"
        mov sp, OBJ_STACK_TOP
        call obj_register
        mov word [line_cell], 5
        mov dx, pid_file
        mov si, first_pid
        call obj_load16
        jc missing
        WHERESTRUCT [first_pid]
        mov ds, dx                      ; the last node's PID into the register
        mov si, ax
        add si, 32
        mov di, OBJ_PID_REGISTER
        call obj_copy16
        push cs
        pop ds
        mov word [line_cell], 6

walk:   WHERESTRUCT [OBJ_PID_REGISTER]
        mov ds, dx
        mov si, ax
        mov bx, [si+48]                 ; this node's number
        add si, 16                      ; its predecessor into the register
        mov di, OBJ_PID_REGISTER
        call obj_copy16
        push cs
        pop ds
        inc word [count]
        mov ax, [expect]
        cmp bx, ax
        jne wrong
        dec word [expect]
        mov si, OBJ_PID_REGISTER        ; nil predecessor: node 1 was the last
        mov cx, 8
.nil:   lodsw
        or ax, ax
        jnz walk
        loop .nil

        mov ax, [count]
        call print_hex16
        call print_crlf
        call obj_terminate
        mov al, 0
        jmp exit_al
wrong:  mov si, wrong_text
        call print_z
        mov ax, [count]
        call print_hex16
        call print_crlf
        mov al, 1
        jmp exit_al
missing: mov al, 2
        jmp exit_al

count    dw 0
expect   dw 20000
first_pid times 16 db 0
pid_file db 'first.pid', 0
wrong_text db 'wrong node ', 0

%include "host_lib.inc"
