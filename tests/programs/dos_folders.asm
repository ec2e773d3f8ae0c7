; Folders, renames, attributes and duplicated handles through INT 21h:
;   39h NEW, 3Ch NEW\A.TXT, 56h to NEW\B.TXT       "-" each
;   43h/00h on NEW and on NEW\B.TXT               CX: 0010 0020
;   45h of handle 1, a write through the copy     "dup"
;   46h of handle 1 onto 7, a write through 7     "forced"
;   3Ah NEW while B.TXT is in it, 41h, 3Ah again  C0005 - -
        org 100h
        %include "dos.inc"
        mov ah, 39h
        mov dx, folder
        int 21h
        call result
        mov ah, 3Ch
        xor cx, cx
        mov dx, file_a
        int 21h
        call result
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov ah, 56h
        mov dx, file_a
        push ds
        pop es
        mov di, file_b
        int 21h
        call result
        call dos_newline

        mov ax, 4300h
        mov dx, folder
        int 21h
        mov ax, cx
        print_hex
        mov ax, 4300h
        mov dx, file_b
        int 21h
        mov ax, cx
        print_hex
        call dos_newline

        mov ah, 45h
        mov bx, 1
        int 21h
        mov bx, ax
        mov ah, 40h
        mov cx, 5
        mov dx, dup_text
        int 21h
        mov ah, 46h
        mov bx, 1
        mov cx, 7
        int 21h
        mov ah, 40h
        mov bx, 7
        mov cx, 8
        mov dx, forced_text
        int 21h

        mov ah, 3Ah
        mov dx, folder
        int 21h
        call result
        mov ah, 41h
        mov dx, file_b
        int 21h
        call result
        mov ah, 3Ah
        mov dx, folder
        int 21h
        call result
        call dos_newline
        dos_exit 0

; "-" on success, "C" and AX on an error.
result: jc .error
        push ax
        mov dl, '-'
        mov ah, 02h
        int 21h
        mov dl, ' '
        int 21h
        pop ax
        ret
.error: push ax
        mov dl, 'C'
        mov ah, 02h
        int 21h
        pop ax
        print_hex
        ret

folder:      db "NEW", 0
file_a:      db "new\a.txt", 0
file_b:      db "NEW\B.TXT", 0
dup_text:    db "dup", 13, 10
forced_text: db "forced", 13, 10
