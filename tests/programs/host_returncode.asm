; A compiler that greets, reaches the run-time system through a link trap
; (Returncode, 0 while no program has registered), and ends. Run as
; "tb.exe" under brindle it writes, after the start-up line:
;   Hello from 8086 code. Returncode says 0.
        cpu 8086
        org 100h
        mov dx, greeting
        mov cx, greeting_end - greeting
        mov bx, 1
        mov ah, 40h             ; write to standard output
        int 21h
        db 0CDh, 18h, 'Returncode', 0   ; a link trap, rewritten on first use
        add al, '0'
        mov [digit], al
        mov dx, result
        mov cx, result_end - result
        mov bx, 1
        mov ah, 40h
        int 21h
        mov ax, 4C00h
        int 21h

greeting     db 13, 10, 'Hello from 8086 code. '
greeting_end:
result       db 'Returncode says '
digit        db '?', '.', 13, 10
result_end:
