; The interrupt vectors as a program finds them, one result per line:
;   how many of the 256 vectors are 0000:0000
;   INT 1Bh and INT 24h called (24h answers 3, "fail")
;   INT 1Ch hooked: "ticks" once its counter reached 3 while the BIOS tick
;   count moved on (or "slow" if 200 counts passed first), then 1Ch restored
;   INT 23h called: the program ends there (return code FFh)
        org 100h
        %include "dos.inc"
        xor ax, ax
        mov es, ax
        xor di, di
        xor dx, dx              ; null vectors
        mov cx, 256
.vector:
        mov ax, [es:di]
        or ax, [es:di + 2]
        jnz .set
        inc dx
.set:   add di, 4
        loop .vector
        mov ax, dx
        call dos_print_hex
        call dos_newline

        int 1Bh
        mov ax, 0
        int 24h
        call dos_print_hex
        call dos_newline

        mov ax, 351Ch
        int 21h
        mov [old_1c], bx
        mov [old_1c + 2], es
        mov ax, 251Ch
        mov dx, tick
        int 21h
        mov ax, 40h
        mov es, ax
        mov bx, [es:6Ch]        ; the BIOS count at the start
        sti
.wait:  mov ax, [es:6Ch]
        sub ax, bx
        cmp ax, 200
        jae .slow
        cmp word [cs:counter], 3
        jb .wait
        or ax, ax
        jz .wait                ; the count itself moves too
        print ticks_text
        jmp .restore
.slow:  print slow_text
.restore:
        push ds
        lds dx, [old_1c]
        mov ax, 251Ch
        int 21h
        pop ds

        int 23h
        print after_text
        dos_exit 0

tick:   inc word [cs:counter]
        iret

counter:    dw 0
old_1c:     dd 0
ticks_text: db "ticks", 13, 10, "$"
slow_text:  db "slow", 13, 10, "$"
after_text: db "not ended", 13, 10, "$"
