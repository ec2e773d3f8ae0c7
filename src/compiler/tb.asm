; tb.exe: the Brindle compiler's 8086 side. brindle starts it with its own
; arguments; the compiler itself is host code behind INT 60h.
;
;   1. Keep only this program's own paragraphs: a .COM owns all free memory
;      when it starts, and the compiled program and its objects need it.
;   2. End the host's start-up line, so what follows starts on a line of its own.
;   3. INT 60h: compile the source that the command tail names into a DOS
;      block of this process. AX = the program's segment, or 0 when there is
;      nothing to run (compile errors, -c, --help).
;   4. Far-call the program at AX:0000. It registers with _defpidreg, runs,
;      ends with _terminate and returns; a run-time error ends this process
;      instead.
        cpu 8086
        org 100h

COMPILER_VECTOR equ 60h

start:  mov sp, stack_top
        mov bx, (image_end - start + 100h + 15) / 16
        mov ah, 4Ah             ; resize this program's block (ES = the PSP)
        int 21h

        mov dx, line_end
        mov cx, 2
        mov bx, 1
        mov ah, 40h             ; write CR LF to standard output
        int 21h

        mov ax, 3500h | COMPILER_VECTOR
        int 21h                 ; ES:BX = the vector
        mov ax, es
        or ax, bx
        jz no_compiler

        int COMPILER_VECTOR
        test ax, ax
        jz done
        mov [program + 2], ax
        call far [program]
        push cs
        pop ds
done:   mov ax, 4C00h
        int 21h

no_compiler:
        mov dx, alone
        mov cx, alone_end - alone
        mov bx, 2
        mov ah, 40h
        int 21h
        mov ax, 4C01h
        int 21h

line_end    db 13, 10
alone       db 'tb.exe: the Brindle compiler runs only under brindle', 13, 10
alone_end:
program     dw 0, 0
            align 2
            times 256 db 0
stack_top:
image_end:
