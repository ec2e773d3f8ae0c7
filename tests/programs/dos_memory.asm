; Memory blocks through INT 21h. Keeps 64 KiB for itself, then takes blocks
; of 1000h paragraphs until error 8, and shows:
;   count, error, largest             the blocks obtained, 0008, BX
;   largest taken, one more           "-" on success; "C0008" and BX=0000
;   bad release                       C0009 for a segment that is no block
;   everything released, 1000h again  "-"
;   damaged chain                     C0007 when an MCB signature is broken
;   resize past the end               C0008 and the most the block can hold (non-zero: "+")
        org 100h
        %include "dos.inc"
        mov ah, 4Ah
        mov bx, 1000h
        int 21h
        jc fail
        xor si, si                  ; blocks obtained
.take:  mov ah, 48h
        mov bx, 1000h
        int 21h
        jc .full
        mov [blocks + si], ax
        add si, 2
        jmp .take
.full:  push bx
        push ax
        mov ax, si
        shr ax, 1
        print_hex
        pop ax
        print_hex
        pop ax
        mov bx, ax
        print_hex
        call dos_newline

        mov ah, 48h                 ; the largest block is really there
        int 21h
        call carry_and_ax_only_on_error
        mov [last], ax
        mov ah, 48h                 ; and nothing beyond it
        mov bx, 1
        int 21h
        call carry_and_ax_only_on_error
        mov ax, bx
        print_hex
        call dos_newline

        mov ax, cs                  ; inside our own block: no MCB there
        add ax, 10h
        mov es, ax
        mov ah, 49h
        int 21h
        call carry_and_ax_only_on_error
        call dos_newline

        mov es, [last]
        mov ah, 49h
        int 21h
.free:  or si, si
        jz .freed
        sub si, 2
        mov es, [blocks + si]
        mov ah, 49h
        int 21h
        jc fail
        jmp .free
.freed: mov ah, 48h
        mov bx, 1000h
        int 21h
        call carry_and_ax_only_on_error
        call dos_newline

        mov ah, 48h                 ; break the MCB of a new block
        mov bx, 1
        int 21h
        jc fail
        mov [last], ax
        dec ax
        mov es, ax
        mov byte [es:0], 'X'
        mov ah, 48h
        mov bx, 1
        int 21h
        call carry_and_ax_only_on_error
        mov byte [es:0], 'M'        ; mended, it can go back
        mov es, [last]
        mov ah, 49h
        int 21h
        call carry_and_ax_only_on_error
        call dos_newline

        mov ah, 48h                 ; a block that cannot grow to FFFFh
        mov bx, 10h
        int 21h
        jc fail
        mov es, ax
        mov ah, 4Ah
        mov bx, 0FFFFh
        int 21h
        call carry_and_ax_only_on_error
        or bx, bx
        jz .done
        mov dl, '+'
        mov ah, 02h
        int 21h
.done:  call dos_newline
        dos_exit 0

fail:   dos_exit 1

; "-" on success; "C" and AX as hex on an error. Keeps AX and BX.
carry_and_ax_only_on_error:
        push ax
        jc .error
        mov dl, '-'
        mov ah, 02h
        int 21h
        mov dl, ' '
        int 21h
        pop ax
        ret
.error: mov dl, 'C'
        mov ah, 02h
        int 21h
        pop ax
        print_hex
        ret

last:   dw 0
blocks: times 64 dw 0
