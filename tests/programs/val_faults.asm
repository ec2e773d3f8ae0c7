; One faulty use of the vector and string procedures, chosen by the first
; letter of the command tail; each runs at its own line number:
;   a  line 21  _subvib index 11 of a vector 1..10
;   b  line 22  _subvassr index 0 of a real vector 1..4
;   c  line 23  _substrop start 0 of "abcdef"
;   d  line 24  _substrop start 5, length 3 of "abcdef" (ends past it)
;   e  line 25  _substrop start 2, length -1 of "abcdef"
;   f  line 26  _iliffeint 1..-2 (fewer than no elements)
;   g  line 27  _makevec with 3-byte elements
; A case that does not end the program ends with exit code 0 ("survived"
; on standard output).
%include "val_lib.inc"

%macro words 1-*                    ; pushes each operand word in turn
%rep %0
        mov ax, %1
        push ax
%rotate 1
%endrep
%endmacro

        org 100h
        VAL_START 1000h, 0          ; keep 64 KiB

        mov al, [82h]               ; the letter after the tail's blank
        cmp al, 'a'
        je case_a
        cmp al, 'b'
        je case_b
        cmp al, 'c'
        je case_c
        cmp al, 'd'
        je case_d
        cmp al, 'e'
        je case_e
        cmp al, 'f'
        je case_f
        cmp al, 'g'
        je case_g
        jmp survived

case_a: words 1, 10, 0, 16, 1, 0
        trap '_iliffeint'
        add sp, 12
        line 21
        push_registered
        words 11, 0
        trap '_subvib'
        add sp, 20
        jmp survived

case_b: words 1, 4, 0, 0, 0, 0, 16, 1, 0
        trap '_iliffereal'
        add sp, 18
        line 22
        push_registered
        words 0, 0, 0, 0, 0, 0
        trap '_subvassr'
        add sp, 28
        jmp survived

case_c: mov bx, 0
        mov cx, 1
        mov dx, 23
        jmp slice
case_d: mov bx, 5
        mov cx, 3
        mov dx, 24
        jmp slice
case_e: mov bx, 2
        mov cx, -1
        mov dx, 25
slice:  push dx
        push cx
        push bx
        push cs
        mov ax, s_abcdef
        push ax
        push ax
        trap '_llstring'
        add sp, 6
        pop bx
        pop cx
        pop dx
        mov [line_cell], dx
        push_registered
        push bx
        push cx
        push ax
        trap '_substrop'
        add sp, 22
        jmp survived

case_f: line 26
        words 1, -2, 0, 16, 1, 0
        trap '_iliffeint'
        add sp, 12
        jmp survived

case_g: line 27
        words 1, 3, 0, 0            ; L, E, N, leading word
        trap '_makevec'
        add sp, 8
        jmp survived

survived:
        mov dx, m_survived
        mov ah, 09h
        int 21h
        mov ax, 4C00h
        int 21h

        VAL_END
s_abcdef        dw 6
                db 'abcdef'
m_survived      db 'survived', 13, 10, '$'
