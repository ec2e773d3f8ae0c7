; Find first and find next (4Eh, 4Fh) over the folder the test prepared,
; one search per line: each entry's name and attribute byte, then the code
; that ended the search (C0012: no more files).
;   *.* without folders; *.* with folders; SUB\*.* with folders (. and ..);
;   * (names without extension); A.TXT's attribute, size, date and time;
;   NONE.* and NOPE\*.*; ?.TXT deleting each file found; two DTAs at once;
;   2Fh gives back the DTA that 1Ah set
        org 100h
        %include "dos.inc"
        mov dx, dta
        mov ah, 1Ah
        int 21h

        mov dx, all
        xor cx, cx
        call list
        mov dx, all
        mov cx, 10h
        call list
        mov dx, sub_all
        mov cx, 10h
        call list
        mov dx, bare
        mov cx, 10h
        call list

        mov dx, a_txt
        xor cx, cx
        mov ah, 4Eh
        int 21h
        call dos_show
        mov al, [dta + 15h]
        call dos_print_hex8
        mov ax, [dta + 1Ah]
        call dos_print_hex
        mov ax, [dta + 18h]
        call dos_print_hex
        mov ax, [dta + 16h]
        call dos_print_hex
        call dos_newline

        mov dx, none
        xor cx, cx
        mov ah, 4Eh
        int 21h
        call dos_show
        mov dx, nope
        xor cx, cx
        mov ah, 4Eh
        int 21h
        call dos_show
        call dos_newline

        ; every file found is deleted before the next is asked for
        mov dx, one_txt
        xor cx, cx
        mov ah, 4Eh
        int 21h
.del:   jc .deleted
        mov si, dta + 1Eh
        call dos_print_z
        mov dl, ' '
        mov ah, 02h
        int 21h
        mov dx, dta + 1Eh
        mov ah, 41h
        int 21h
        call dos_result
        mov ah, 4Fh
        int 21h
        jmp .del
.deleted:
        call dos_show
        call dos_newline

        ; two searches, each in its own DTA
        mov dx, dta
        mov ah, 1Ah
        int 21h
        mov dx, dat
        xor cx, cx
        mov ah, 4Eh
        int 21h
        mov si, dta + 1Eh
        call dos_print_z
        mov dx, dta2
        mov ah, 1Ah
        int 21h
        mov dx, sub_txt
        xor cx, cx
        mov ah, 4Eh
        int 21h
        mov dl, ' '
        mov ah, 02h
        int 21h
        mov si, dta2 + 1Eh
        call dos_print_z
        mov dl, ' '
        mov ah, 02h
        int 21h
        mov dx, dta
        mov ah, 1Ah
        int 21h
        mov ah, 4Fh
        int 21h
        call dos_show
        mov dx, dta2
        mov ah, 1Ah
        int 21h
        mov ah, 4Fh
        int 21h
        call dos_show
        mov ah, 2Fh
        int 21h
        mov ax, bx
        sub ax, dta2
        call dos_show
        call dos_newline
        dos_exit 0

; Lists the pattern at DX with the attributes in CX: name and attribute of
; each entry, then the code that ended the search.
list:   mov ah, 4Eh
        int 21h
.next:  jc .end
        mov si, dta + 1Eh
        call dos_print_z
        mov dl, ' '
        mov ah, 02h
        int 21h
        mov al, [dta + 15h]
        call dos_print_hex8
        mov ah, 4Fh
        int 21h
        jmp .next
.end:   call dos_show
        call dos_newline
        ret

all:     db "*.*", 0
sub_all: db "SUB\*.*", 0
bare:    db "*", 0
a_txt:   db "a.txt", 0
none:    db "NONE.*", 0
nope:    db "NOPE\*.*", 0
one_txt: db "?.TXT", 0
dat:     db "C:*.DAT", 0
sub_txt: db "\sub\*.txt", 0
dta:     times 43 db 0
dta2:    times 43 db 0
