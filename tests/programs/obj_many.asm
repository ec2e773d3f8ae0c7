; Many more structures than 640 KiB can hold, in one chain: each node keeps
; its predecessor's PID at 16 and its number at 48; the newest node is in
; the PID register, so every collection keeps the chain and memory pressure
; writes it out. At the end the last node's PID goes into node 1 (read back
; from the store by then), so the final collection keeps what the last
; write-out left in memory. Node 1's PID goes to the file "first.pid".
; With "e" on the command line the program ends with _abort at line 300
; instead of _terminate.
        org 100h
%include "obj_lib.inc"
NODES   equ 20000
        mov sp, OBJ_STACK_TOP
        call obj_register
        mov word [line_cell], 20

        FORMSTRUCT desc                 ; node 1
        mov si, sp
        mov di, first_pid
        call obj_copy16
        mov di, OBJ_PID_REGISTER
        call obj_copy16
        add sp, 16
        WHERESTRUCT [OBJ_PID_REGISTER]
        mov es, dx
        mov di, ax
        mov word [es:di+48], 1
        push ds
        pop es
        mov word [n], 1

next:   FORMSTRUCT desc
        inc word [n]
        mov bp, sp
        WHERESTRUCT [bp]
        mov es, dx
        mov di, ax
        mov ax, [n]
        mov [es:di+48], ax
        add di, 16                      ; prev = the PID register
        mov si, OBJ_PID_REGISTER
        call obj_copy16
        push ds
        pop es
        mov si, sp                      ; the PID register = the new node
        mov di, OBJ_PID_REGISTER
        call obj_copy16
        add sp, 16
        cmp word [n], NODES
        jb next

        mov word [line_cell], 40
        WHERESTRUCT [first_pid]         ; node 1 comes back from the store
        mov es, dx
        mov di, ax
        add di, 32
        mov si, OBJ_PID_REGISTER
        call obj_copy16
        push ds
        pop es
        mov dx, pid_file
        mov si, first_pid
        call obj_save16

        mov ax, [n]
        call print_hex16
        call print_crlf
        mov bl, [80h]                   ; command tail length
        or bl, bl
        jz normal
        mov word [line_cell], 300
        xor ax, ax
        push ax
        db 0CDh, 18h, '_abort', 0
normal: call obj_terminate
        mov al, 0
        jmp exit_al

desc     db 3, 0, 1, 4, 'Node', 0, 0, 0, 0, 0, 0, 0, 0
n        dw 0
first_pid times 16 db 0
pid_file db 'first.pid', 0

%include "host_lib.inc"
