; Two programs in turn in one child: each registers, makes a structure,
; marks it and reads the mark back, and terminates. Between them the first
; program's structure, held by nothing stored, is gone: its use ends the
; second program at line 9 with the "bad pid" report.
        org 100h
%include "obj_lib.inc"
        mov sp, OBJ_STACK_TOP
        mov byte [round], '1'
again:  call obj_register
        mov word [line_cell], 3
        FORMSTRUCT desc
        mov bp, sp
        WHERESTRUCT [bp]
        mov es, dx
        mov di, ax
        mov al, [round]
        mov [es:di+16], al
        push ds
        pop es
        WHERESTRUCT [bp]
        mov es, dx
        mov di, ax
        mov al, [es:di+16]
        push ds
        pop es
        call print_hex8
        call print_space
        cmp byte [round], '2'
        je second
        mov si, sp                      ; keep the first PID in a data cell
        mov di, old_pid
        call obj_copy16
        add sp, 16
        call obj_terminate
        db 0CDh, 18h, 'Returncode', 0
        call print_hex16
        call print_space
        mov byte [round], '2'
        jmp again
second: add sp, 16
        mov word [line_cell], 9
        WHERESTRUCT [old_pid]
        mov al, 0
        jmp exit_al

desc    db 2, 0, 0, 3, 'Two', 0, 0, 0, 0, 0, 0, 0, 0, 0
round   db 0
old_pid times 16 db 0

%include "host_lib.inc"
