; Vector 0 through a program's life: _terminate with no program registered
; leaves it as it was (01); _defpidreg points it elsewhere (01); _terminate
; puts it back (01). Then a registered program divides by zero at line 33:
; "Divide by zero " through the run-time error path, exit code 33.
        org 100h
%include "obj_lib.inc"
        mov sp, OBJ_STACK_TOP
        call vector0
        mov [before], bx
        mov [before+2], es
        call obj_terminate              ; nothing registered yet
        call vector0
        call same_as_before
        call print_hex8
        call print_space

        call obj_register
        call vector0
        call same_as_before
        xor al, 1                       ; 01 when it differs
        call print_hex8
        call print_space
        call obj_terminate
        call vector0
        call same_as_before
        call print_hex8
        call print_crlf

        call obj_register
        mov word [line_cell], 33
        mov ax, 1
        xor cl, cl
        div cl
        mov si, reached
        call print_z
        mov al, 0
        jmp exit_al

; ES:BX = interrupt vector 0
vector0:
        mov ax, 3500h
        int 21h
        ret

; AL = 1 when ES:BX equals the vector saved in `before`
same_as_before:
        mov al, 0
        cmp bx, [before]
        jne .no
        mov dx, es
        cmp dx, [before+2]
        jne .no
        mov al, 1
.no:    push ds
        pop es
        ret

before  dw 0, 0
reached db 'returned from the division', 13, 10, 0

%include "host_lib.inc"
