; File round trips on drive C:. Every result goes to standard output as hex
; words, one group per line, so the test can compare the whole transcript:
;   create, write 10 bytes             -> handle, count
;   seek 4 from start, read 3          -> position, count, the bytes as text
;   seek -2 from end, read 2           -> position(lo), count, text
;   seek 5 from start, write 0 bytes   -> truncates at 5
;   44h/00h on the file and on handle 1
;   close, reopen read-only, seek 0 from end -> DX AX (size 5)
;   write to the read-only handle      -> error 5
;   errors: open missing (2), mode 3 (12), close 99 (6), missing folder (3)
;   delete, open again                 -> 2
        org 100h
        %include "dos.inc"
        mov ah, 3Ch                 ; create
        xor cx, cx
        mov dx, name
        int 21h
        jc fail
        mov [handle], ax
        print_hex
        mov ah, 40h                 ; write ten digits
        mov bx, [handle]
        mov cx, 10
        mov dx, digits
        int 21h
        print_hex
        call dos_newline

        mov ax, 4200h               ; seek 4 from start
        mov bx, [handle]
        xor cx, cx
        mov dx, 4
        int 21h
        print_hex
        mov ah, 3Fh                 ; read 3
        mov cx, 3
        mov dx, buffer
        int 21h
        print_hex
        mov byte [buffer + 3], '$'
        print buffer
        call dos_newline

        mov ax, 4202h               ; seek -2 from the end
        mov bx, [handle]
        mov cx, 0FFFFh
        mov dx, 0FFFEh
        int 21h
        print_hex
        mov ah, 3Fh
        mov cx, 2
        mov dx, buffer
        int 21h
        print_hex
        mov byte [buffer + 2], '$'
        print buffer
        call dos_newline

        mov ax, 4200h               ; seek 5, write nothing: the file ends there
        mov bx, [handle]
        xor cx, cx
        mov dx, 5
        int 21h
        mov ah, 40h
        xor cx, cx
        int 21h
        print_hex

        mov ax, 4400h               ; device information: file, then handle 1
        mov bx, [handle]
        int 21h
        mov ax, dx
        print_hex
        mov ax, 4400h
        mov bx, 1
        int 21h
        mov ax, dx
        and ax, 0080h
        print_hex
        call dos_newline

        mov ah, 3Eh
        mov bx, [handle]
        int 21h
        mov ax, 3D00h               ; reopen for reading, by another spelling
        mov dx, name_upper
        int 21h
        jc fail
        mov [handle], ax
        mov ax, 4202h
        mov bx, [handle]
        xor cx, cx
        xor dx, dx
        int 21h
        xchg ax, dx
        print_hex
        xchg ax, dx
        print_hex
        mov ah, 40h                 ; writing a read-only handle
        mov bx, [handle]
        mov cx, 1
        mov dx, digits
        int 21h
        call carry_and_ax
        call dos_newline

        mov ax, 3D00h               ; missing file
        mov dx, missing
        int 21h
        call carry_and_ax
        mov ax, 3D03h               ; mode 3
        mov dx, name
        int 21h
        call carry_and_ax
        mov ah, 3Eh                 ; no such handle
        mov bx, 99
        int 21h
        call carry_and_ax
        mov ax, 3D00h               ; missing folder
        mov dx, no_folder
        int 21h
        call carry_and_ax
        call dos_newline

        mov ah, 3Eh
        mov bx, [handle]
        int 21h
        mov ah, 41h                 ; delete, then it is gone
        mov dx, name
        int 21h
        mov ax, 3D00h
        mov dx, name
        int 21h
        call carry_and_ax
        call dos_newline
        dos_exit 0

fail:   dos_exit 1

; "C" and AX when the carry is set, "-" and AX otherwise.
carry_and_ax:
        push ax
        mov dl, '-'
        jnc .show
        mov dl, 'C'
.show:  mov ah, 02h
        int 21h
        pop ax
        print_hex
        ret

name:       db "data.txt", 0
name_upper: db "C:\DATA.TXT", 0
missing:    db "nothing.txt", 0
no_folder:  db "nowhere\data.txt", 0
digits:     db "0123456789"
handle:     dw 0
buffer:     times 16 db 0
