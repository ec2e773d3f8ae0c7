; Registers, sets the line cell to the decimal number of its command tail
; and calls _abort there: the run-time error's line becomes the exit code.
        org 100h
        call register_program
        mov si, 81h             ; the command tail, after its length byte
        xor ax, ax
.skip:  mov bl, [si]
        cmp bl, ' '
        jne .digit
        inc si
        jmp .skip
.digit: mov bl, [si]
        sub bl, '0'
        cmp bl, 9
        ja .done
        mov cx, 10
        mul cx
        xor bh, bh
        add ax, bx
        inc si
        jmp .digit
.done:  mov [line_cell], ax
        xor ax, ax
        push ax                 ; leading word
        db 0CDh, 18h, '_abort', 0
        add sp, 2
        mov al, 0
        jmp exit_al

%include "host_lib.inc"
