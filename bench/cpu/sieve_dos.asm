; The same sieve as a DOS program, for the comparison with the peer
; emulator: 4000 rounds with the flags in the 64 KiB above the program, and
; the number of primes modulo 256 as the return code (107).
        cpu 8086
        bits 16
        org 100h

        mov ax, cs
        add ax, 1000h
        mov ds, ax
        mov bp, 4000
%include "sieve_loop.inc"
        mov al, dl
        mov ah, 4Ch
        int 21h
