; The benchmark's compute-bound program on a bare machine: the sieve loop,
; BP rounds, loaded at CS:0000 with DS pointing at a free 64 KiB segment for
; the flags. Ends with HLT; DX then holds the number of primes found (1899).
        cpu 8086
        bits 16
        org 0

%include "sieve_loop.inc"
        hlt
