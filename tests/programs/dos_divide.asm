; A division by zero with vector 0 as DOS leaves it: "Divide overflow" on
; the console and the program ends (return code FFh).
        org 100h
        %include "dos.inc"
        print before_text
        mov ax, 1
        xor cl, cl
        div cl
        print after_text
        dos_exit 0

before_text: db "dividing", 13, 10, "$"
after_text:  db "not ended", 13, 10, "$"
