; The benchmark's compute-bound program: the classic byte sieve of
; Eratosthenes over 8190 flags, run BP times, without string instructions.
; Loaded at CS:0000 with DS pointing at a free 64 KiB segment for the flags.
; Ends with HLT; DX then holds the number of primes found (1899).
        cpu 8086
        bits 16
        org 0

SIZE    equ 8190

again:  xor bx, bx
        mov cx, SIZE
clear:  mov byte [bx], 1
        inc bx
        loop clear

        xor dx, dx              ; primes found
        xor bx, bx              ; index i stands for the odd number 2i+3
outer:  cmp byte [bx], 0
        je next
        mov ax, bx
        add ax, ax
        add ax, 3               ; the prime 2i+3
        mov si, bx
        add si, ax              ; its first odd multiple's index
inner:  cmp si, SIZE
        jae found
        mov byte [si], 0
        add si, ax
        jmp inner
found:  inc dx
next:   inc bx
        cmp bx, SIZE
        jb outer

        dec bp
        jnz again
        hlt
