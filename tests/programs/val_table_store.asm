; A table of 10 000 keys across two runs. With "w" on the command line the
; program makes the table, enters key0 .. key9999 with the values 0 ..
; 9999, writes the table's PID to the file "table.pid" with _writep (which
; makes the table a root) and terminates: the table reaches the store.
; With "r" it reads the PID back and looks every key up, checking each
; value slot. Each run prints what it did; a failed check is "check failed"
; at line 11 (making) or 21 (answering).
SLOTS   equ 2
T       equ 0
K       equ 1
KEYS    equ 10000

%include "val_lib.inc"

        org 100h
        VAL_START 1000h, SLOTS

        cmp byte [82h], 'r'
        je answer

        ; ---- the first run: make ------------------------------------------
        line 10
        mcktab T, nil16
        line 11
        mov word [n], 0
.enter: call key_text
        literal K, key
        tab_insi T, K, [n]
        inc word [n]
        cmp word [n], KEYS
        jb .enter
        line 12
        mov ah, 3Ch                 ; create table.pid
        xor cx, cx
        mov dx, pid_file
        int 21h
        ensure nc
        mov [handle], ax
        push word [handle]          ; _writep(handle, T)
        push_pid T
        xor ax, ax
        push ax
        push ax
        lead
        trap '_writep'
        add sp, 24
        mov bx, [handle]
        mov ah, 3Eh
        int 21h
        mov dx, m_made
        jmp finish

        ; ---- the second run: answer ---------------------------------------
answer: line 20
        mov ax, 3D00h               ; the table's PID from table.pid
        mov dx, pid_file
        int 21h
        ensure nc
        mov bx, ax
        lea dx, [bp + T * 16]
        mov cx, 16
        mov ah, 3Fh
        int 21h
        ensure nc
        mov ah, 3Eh
        int 21h
        line 21
        mov word [n], 0
.look:  call key_text
        literal K, key
        s_lookup T, K
        mov si, sp                  ; kind 1, zeros, then the value
        cmp byte [si], 1
        ensure e
        mov ax, [si + 14]
        cmp ax, [n]
        ensure e
        add sp, 16
        inc word [n]
        cmp word [n], KEYS
        jb .look
        mov dx, m_found

finish: mov ah, 09h
        int 21h
        trap '_terminate'
        mov ax, 4C00h
        int 21h

; the literal "key" and the decimal digits of [n] at `key`
key_text:
        mov ax, [n]
        mov di, digits_end
        mov bx, 10
.digit: xor dx, dx
        div bx
        add dl, '0'
        dec di
        mov [di], dl
        or ax, ax
        jnz .digit
        mov si, di                  ; move the digits up behind "key"
        mov di, key + 5
        mov cx, digits_end
        sub cx, si
        mov ax, cx
        add ax, 3
        mov [key], ax
        rep movsb
        ret

        VAL_END
n               dw 0
handle          dw 0
pid_file        db 'table.pid', 0
m_made          db 'made', 13, 10, '$'
m_found         db 'found', 13, 10, '$'
nil16           times 16 db 0
key             dw 0
                db 'key'
                times 8 db 0
digits          times 6 db 0
digits_end:
