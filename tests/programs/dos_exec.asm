; A parent: gives back the memory it does not use, runs CHILD.COM and then
; CHILDEXE.EXE with a command tail, and shows each return code (4Dh) and
; the error of a missing program.
        org 100h
        %include "dos.inc"
        mov ah, 4Ah                 ; keep 64 KiB
        mov bx, 1000h
        int 21h
        jc fail
        mov [block + 4], cs
        mov [block + 8], cs
        mov [block + 12], cs

        mov dx, child_com
        call run
        mov dx, child_exe
        call run
        mov dx, missing
        call run
        dos_exit 0

; Runs the program named at DX; shows "rc" and 4Dh's AX, or "err" and AX.
run:    mov ax, 4B00h
        push cs
        pop es
        mov bx, block
        int 21h
        jc .error
        mov ah, 4Dh
        int 21h
        push ax
        print rc
        pop ax
        print_hex
        call dos_newline
        ret
.error: push ax
        print err
        pop ax
        print_hex
        call dos_newline
        ret

fail:   dos_exit 1

block:      dw 0                    ; environment: a copy of ours
            dw tail, 0
            dw 5Ch, 0
            dw 6Ch, 0
tail:       db 9, " hi there", 13
child_com:  db "CHILD.COM", 0
child_exe:  db "ChildExe.exe", 0
missing:    db "absent.com", 0
rc:         db "rc $"
err:        db "err $"
