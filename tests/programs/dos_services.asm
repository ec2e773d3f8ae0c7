; The small services of INT 21h, one line each:
;   30h version (AX)                   0005 for 5.0
;   19h drive, 0Eh drive count         0002 0003
;   25h then 35h on vector 60h         1234 5678
;   51h and 62h against CS             "=" for each that names this PSP
;   2Fh DTA against PSP:0080h          "="
;   2Ah date: CX, DH:DL                the host's local date
;   2Ch time: CH:CL                    the host's local hour and minute
;   47h at the top, 3Bh then 47h       [] [SUB]
        org 100h
        %include "dos.inc"
        mov ah, 30h
        int 21h
        print_hex
        call dos_newline

        mov ah, 19h
        int 21h
        xor ah, ah
        print_hex
        mov ah, 0Eh
        mov dl, 2
        int 21h
        xor ah, ah
        print_hex
        call dos_newline

        mov ax, 2560h
        push ds
        mov dx, 1234h
        mov ds, dx
        mov dx, 5678h
        int 21h
        pop ds
        mov ax, 3560h
        int 21h
        mov ax, es
        print_hex
        mov ax, bx
        print_hex
        call dos_newline

        mov ah, 51h
        int 21h
        call same_as_cs
        mov ah, 62h
        int 21h
        call same_as_cs
        mov ah, 2Fh
        int 21h
        cmp bx, 80h
        jne .dta
        mov bx, es
        call same_as_cs
.dta:   call dos_newline

        mov ah, 2Ah
        int 21h
        mov ax, cx
        print_hex
        mov ax, dx
        print_hex
        call dos_newline
        mov ah, 2Ch
        int 21h
        mov ax, cx
        print_hex
        call dos_newline

        call show_folder
        mov ah, 3Bh
        mov dx, sub_folder
        int 21h
        call show_folder
        call dos_newline
        dos_exit 0

; "=" when BX is CS.
same_as_cs:
        mov ax, cs
        cmp ax, bx
        jne .no
        mov dl, '='
        mov ah, 02h
        int 21h
.no:    ret

; The current folder (47h) in brackets.
show_folder:
        mov ah, 47h
        xor dl, dl
        mov si, folder
        int 21h
        mov dl, '['
        mov ah, 02h
        int 21h
        mov si, folder
.next:  lodsb
        or al, al
        jz .end
        mov dl, al
        mov ah, 02h
        int 21h
        jmp .next
.end:   mov dl, ']'
        mov ah, 02h
        int 21h
        ret

sub_folder: db "sub", 0
folder:     times 64 db 0
