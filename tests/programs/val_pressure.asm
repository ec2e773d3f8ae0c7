; Joins, slices and vectors made in a loop, most of them dropped at once,
; so that the collector runs many times (every 501st block request, and
; whenever memory is short: the program keeps most of it for itself) while
; the program keeps its strings only in stack slots below the PID register.
; Each round checks the new join and slice against literals; a failed
; check reports "check failed" at line 10 + the step. After 2000 rounds the
; program calls _abort at line 300.
%macro trap 1
        db 0CDh, 18h, %1, 0
%endmacro
%macro ensure 1                     ; goes on when %1 holds, else fails
        j%1 %%ok
        jmp fail
%%ok:
%endmacro
%macro push_pid 1                   ; the PID in slot %1
%assign w 7
%rep 8
        push word [bp + (%1) * 16 + w * 2]
%assign w w - 1
%endrep
%endmacro
%macro pop_pid 1
%assign w 0
%rep 8
        pop word [bp + (%1) * 16 + w * 2]
%assign w w + 1
%endrep
%endmacro
%macro keep 1                       ; slot %1 := the PID register
        mov si, [pidreg]
        lea di, [bp + (%1) * 16]
        mov cx, 8
        rep movsw
%endmacro
%macro literal 2                    ; slot %1 := a string of the literal at %2
        push cs
        mov ax, %2
        push ax
        push ax
        trap '_llstring'
        add sp, 6
        keep %1
%endmacro
%macro same 2                       ; slots %1 and %2 hold equal strings
        push_pid %1
        push_pid %2
        push ax
        trap '_compstr'
        add sp, 34
        test ax, ax
        ensure z
%endmacro

SLOTS   equ 6
LEFT    equ 0
RIGHT   equ 1
JOINED  equ 2
WANTED  equ 3
SLICE   equ 4
WANTED2 equ 5
ROUNDS  equ 2000

        org 100h
        mov ah, 4Ah                 ; keep 512 KiB: objects get what is left,
        mov bx, 8000h               ; far less than the rounds make
        int 21h
        ensure nc
        cld
        sub sp, 16
        mov [pidreg], sp
        sub sp, SLOTS * 16
        mov bp, sp
        mov di, sp
        mov cx, SLOTS * 8
        xor ax, ax
        rep stosw
        push cs
        mov ax, line_cell
        push ax
        push ss
        push word [pidreg]
        push ax
        trap '_defpidreg'
        add sp, 10

        mov word [line_cell], 1
        literal LEFT, s_left
        literal RIGHT, s_right
        literal WANTED, s_joined
        literal WANTED2, s_slice
        mov word [rounds], ROUNDS

round:  mov word [line_cell], 11    ; join
        push_pid LEFT
        push_pid RIGHT
        push ax
        trap '_concat'
        add sp, 18
        pop_pid JOINED
        same JOINED, WANTED

        mov word [line_cell], 12    ; slice 4, 9 of the join
        push_pid JOINED
        mov ax, 4
        push ax
        mov ax, 9
        push ax
        push ax
        trap '_substrop'
        add sp, 6
        pop_pid SLICE
        same SLICE, WANTED2

        mov word [line_cell], 13    ; a dropped vector of 200 integers
        mov ax, 1
        push ax
        mov ax, 200
        push ax
        mov ax, [rounds]
        push ax
        push ax
        push ax
        push ax
        trap '_iliffeint'
        add sp, 12

        mov word [line_cell], 14    ; a dropped string from a literal
        push cs
        mov ax, s_joined
        push ax
        push ax
        trap '_llstring'
        add sp, 6

        dec word [rounds]
        jz done
        jmp round

done:   mov word [line_cell], 300
        push ax
        trap '_abort'
        mov ax, 4C00h
        int 21h

fail:   push cs
        mov ax, m_failed
        push ax
        trap '_saerror'
        mov ax, 4C01h
        int 21h

line_cell       dw 0
pidreg          dw 0
rounds          dw 0
m_failed        db 'check failed', 0
s_left          dw 10
                db 'persistent'
s_right         dw 8
                db ' objects'
s_joined        dw 18
                db 'persistent objects'
s_slice         dw 9
                db 'sistent o'
