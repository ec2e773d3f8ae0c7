; The calls C libraries make, one group per line:
;   3Dh on a missing file, then 59h (AX, BH:BL class and action, CH locus)
;   3Eh of a handle never opened, then 59h
;   5Bh NEW.TXT, 5Bh again (exists), then 59h
;   57h/01h on it (2000-01-02 03:04:06), reopened, 57h/00h: CX and DX
;   5Ah in SUB\: the handle and the path made
;   29h on "  c:file*.t?  rest" (flags 01h), on "x:abc.d" (00h), and on
;       "  .DOC" over a filled FCB (0Eh): AL, characters parsed, the FCB
;   43h/01h read-only, 43h/00h, 41h refused, 43h/01h writable, 41h
;   3Bh SUB, 47h, 3Ah on the current folder, 3Bh \
;   39h of an existing folder, 39h and 3Ah under a missing one
;   0Eh to C: (drives), 19h, 36h (sectors per cluster, bytes per sector)
        org 100h
        %include "dos.inc"
        mov ax, 3D00h
        mov dx, missing
        int 21h
        call dos_result
        call extended
        call dos_newline

        mov ah, 3Eh
        mov bx, 99
        int 21h
        call dos_result
        call extended
        call dos_newline

        mov ah, 5Bh
        xor cx, cx
        mov dx, new_txt
        int 21h
        call dos_show
        mov [handle], ax
        mov ah, 5Bh
        xor cx, cx
        mov dx, new_txt
        int 21h
        call dos_result
        call extended
        call dos_newline

        mov ax, 5701h
        mov bx, [handle]
        mov cx, (3 << 11) | (4 << 5) | 3
        mov dx, (20 << 9) | (1 << 5) | 2
        int 21h
        call dos_result
        mov ah, 3Eh
        int 21h
        mov ax, 3D00h
        mov dx, new_txt
        int 21h
        mov bx, ax
        mov ax, 5700h
        int 21h
        call dos_result
        mov ax, cx
        call dos_print_hex
        mov ax, dx
        call dos_print_hex
        mov ah, 3Eh
        int 21h
        call dos_newline

        mov ah, 5Ah
        xor cx, cx
        mov dx, temp_path
        int 21h
        call dos_show
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov si, temp_path
        call dos_print_z
        call dos_newline

        mov si, parse1
        mov al, 01h
        call parse
        mov si, parse2
        mov al, 00h
        call parse
        mov si, parse3
        mov al, 0Eh
        call parse
        call dos_newline

        mov ax, 4301h
        mov cx, 1
        mov dx, new_txt
        int 21h
        call dos_result
        mov ax, 4300h
        mov dx, new_txt
        int 21h
        mov ax, cx
        call dos_print_hex
        mov ah, 41h
        mov dx, new_txt
        int 21h
        call dos_result
        mov ax, 4301h
        xor cx, cx
        mov dx, new_txt
        int 21h
        call dos_result
        mov ah, 41h
        mov dx, new_txt
        int 21h
        call dos_result
        call dos_newline

        mov ah, 3Bh
        mov dx, sub
        int 21h
        call dos_result
        mov ah, 47h
        xor dl, dl
        mov si, folder
        int 21h
        call dos_print_z
        mov dl, ' '
        mov ah, 02h
        int 21h
        mov ah, 3Ah
        mov dx, top_sub
        int 21h
        call dos_result
        mov ah, 3Bh
        mov dx, top
        int 21h
        call dos_result
        call dos_newline

        mov ah, 39h
        mov dx, sub
        int 21h
        call dos_result
        mov ah, 39h
        mov dx, nope_x
        int 21h
        call dos_result
        mov ah, 3Ah
        mov dx, nope_x
        int 21h
        call dos_result
        call dos_newline

        mov ah, 0Eh
        mov dl, 2
        int 21h
        call dos_print_hex8
        mov ah, 19h
        int 21h
        call dos_print_hex8
        mov ah, 36h
        xor dl, dl
        int 21h
        call dos_print_hex
        mov ax, cx
        call dos_print_hex
        call dos_newline
        dos_exit 0

; 59h: the last error, its class and action, its locus.
extended:
        mov ah, 59h
        xor bx, bx
        int 21h
        call dos_print_hex
        mov ax, bx
        call dos_print_hex
        mov al, ch
        call dos_print_hex8
        ret

; 29h on the text at SI with the flags in AL into fcb: AL, the characters
; parsed, the drive byte and the 11 name bytes.
parse:  push si
        mov di, fcb
        push ds
        pop es
        mov ah, 29h
        int 21h
        call dos_print_hex8
        mov ax, si
        pop si
        sub ax, si
        call dos_print_hex8
        mov al, [fcb]
        call dos_print_hex8
        mov cx, 11
        mov si, fcb + 1
.name:  mov dl, [si]
        mov ah, 02h
        int 21h
        inc si
        loop .name
        mov dl, '|'
        mov ah, 02h
        int 21h
        ret

missing:   db "MISSING.TXT", 0
new_txt:   db "NEW.TXT", 0
temp_path: db "SUB\", 0
           times 13 db 0
parse1:    db "  c:file*.t?  rest", 0
parse2:    db "x:abc.d", 0
parse3:    db "  .DOC", 0
sub:       db "SUB", 0
top_sub:   db "\SUB", 0
top:       db "\", 0
nope_x:    db "NOPE\X", 0
handle:    dw 0
fcb:       db 3, "KEEPNAMEEXT"
           times 25 db 0
folder:    times 64 db 0
