; The drive C: sandbox. Each line is one attempt and its result ("-" and
; the first bytes read, or "C" and the DOS error):
;   ..\..\etc\passwd, /etc/passwd, C:..\passwd, D:\passwd   errors
;   OUTSIDE (a symbolic link to a file outside)             error
;   OUTDIR\passwd (a link to a folder outside)              error
;   INSIDE.TXT (a link to a file inside), lower.txt as LOWER.TXT   read
;   create NewName.Txt, chdir SUB, 47h, ..\LOWER.TXT from there
        org 100h
        %include "dos.inc"
        mov dx, up_up
        call try
        mov dx, host_path
        call try
        mov dx, drive_up
        call try
        mov dx, other_drive
        call try
        mov dx, outside
        call try
        mov dx, outdir
        call try
        mov dx, inside
        call try
        mov dx, lower
        call try

        mov ah, 3Ch                 ; a new name keeps its spelling
        xor cx, cx
        mov dx, new_name
        int 21h
        jc fail
        mov bx, ax
        mov ah, 3Eh
        int 21h

        mov ah, 3Bh                 ; into SUB, where 47h shows it
        mov dx, sub_folder
        int 21h
        jc fail
        mov ah, 47h
        xor dl, dl
        mov si, folder
        int 21h
        mov si, folder
.show:  lodsb
        or al, al
        jz .shown
        mov dl, al
        mov ah, 02h
        int 21h
        jmp .show
.shown: call dos_newline
        mov dx, parent_lower
        call try
        mov ah, 3Bh                 ; ".." past the top of the drive
        mov dx, too_high
        int 21h
        jnc fail
        print_hex
        call dos_newline
        dos_exit 0

fail:   dos_exit 1

; Opens the file named at DX and shows its first four bytes, or the error.
try:    mov ax, 3D00h
        int 21h
        jc .error
        mov bx, ax
        mov ah, 3Fh
        mov cx, 4
        mov dx, bytes
        int 21h
        mov ah, 3Eh
        int 21h
        mov dl, '-'
        mov ah, 02h
        int 21h
        mov ah, 40h
        mov bx, 1
        mov cx, 4
        mov dx, bytes
        int 21h
        call dos_newline
        ret
.error: push ax
        mov dl, 'C'
        mov ah, 02h
        int 21h
        pop ax
        print_hex
        call dos_newline
        ret

up_up:        db "..\..\etc\passwd", 0
host_path:    db "/etc/passwd", 0
drive_up:     db "C:..\passwd", 0
other_drive:  db "D:\passwd", 0
outside:      db "OUTSIDE", 0
outdir:       db "outdir\passwd", 0
inside:       db "INSIDE.TXT", 0
lower:        db "LOWER.TXT", 0
new_name:     db "NewName.Txt", 0
sub_folder:   db "sub", 0
parent_lower: db "..\lower.txt", 0
too_high:     db "..\..", 0
bytes:        times 4 db 0
folder:       times 64 db 0
