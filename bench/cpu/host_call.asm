; The benchmark's host-call loop: CX times a far call into a procedure stub
; at 3000:0000 (a host call, then RETF); and at offset 100h the same loop
; without the call, to take the loop's own cost out of the figure.
        cpu 8086
        bits 16
        org 0

calls:  call 0x3000:0x0000
        loop calls
        hlt

        times 0x100 - ($ - $$) db 0x90
empty:  nop
        loop empty
        hlt
