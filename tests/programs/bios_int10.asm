; Calls BIOS services one after another and prints what each returns, one
; "name=hex" line each, through DOS: cursor shape and position, pages,
; scroll down, read/write of cells, mode and pixel queries, palette and
; colour registers, font information, equipment, memory size, keyboard
; check at the end of input, mouse reset.
        org 100h
%macro show 2                   ; show "name", value (a 16-bit operand)
        mov ax, %2
        mov si, %%name
        call print
        jmp %%next
%%name: db %1, '=$'
%%next:
%endmacro

        mov ah, 01h             ; cursor shape 05h-07h
        mov cx, 0507h
        int 10h
        mov ah, 02h             ; cursor at row 3, column 7
        xor bh, bh
        mov dx, 0307h
        int 10h
        mov ah, 03h
        xor bh, bh
        int 10h
        push dx
        show 'shape', cx
        pop dx
        show 'cursor', dx

        mov ax, 0501h           ; page 1
        int 10h
        mov ah, 0Fh
        int 10h
        mov al, bh
        xor ah, ah
        show 'page', ax
        push ds
        mov ax, 40h
        mov ds, ax
        mov bx, [4Eh]
        pop ds
        show 'offset', bx
        mov ax, 0500h
        int 10h

        mov ah, 02h             ; 'K' at row 10, then scroll rows 10-12 down by one
        xor bh, bh
        mov dx, 0A00h
        int 10h
        mov ax, 094Bh
        mov bx, 0017h
        mov cx, 1
        int 10h
        mov ax, 0701h
        mov bh, 70h
        mov cx, 0A00h
        mov dx, 0C4Fh
        int 10h
        mov ah, 02h
        xor bh, bh
        mov dx, 0B00h
        int 10h
        mov ah, 08h
        int 10h
        show 'moved', ax
        mov ah, 02h
        mov dx, 0A00h
        int 10h
        mov ah, 08h
        int 10h
        show 'blank', ax

        mov ah, 02h             ; 'Q' in 1Eh, then 'R' keeping the attribute
        mov dx, 0C00h
        int 10h
        mov ax, 0951h
        mov bx, 001Eh
        mov cx, 1
        int 10h
        mov ax, 0A52h
        int 10h
        mov ah, 08h
        int 10h
        show 'cell', ax

        mov ah, 0Fh
        int 10h
        show 'mode', ax

        mov ax, 0013h           ; a pixel in mode 13h read back
        int 10h
        mov ax, 0C77h
        mov cx, 5
        mov dx, 5
        int 10h
        mov ah, 0Dh
        int 10h
        xor ah, ah
        show 'pixel', ax
        mov ax, 0003h
        int 10h

        mov ax, 1000h           ; palette register 2 := 3Ah, read back
        mov bx, 3A02h
        int 10h
        mov ax, 1007h
        mov bl, 02h
        int 10h
        mov al, bh
        xor ah, ah
        show 'palette', ax
        mov ax, 1010h           ; colour register 7 := (11h, 22h, 33h), read back
        mov bx, 7
        mov dh, 11h
        mov ch, 22h
        mov cl, 33h
        int 10h
        xor cx, cx
        xor dx, dx
        mov ax, 1015h
        mov bx, 7
        int 10h
        push cx
        mov al, dh
        xor ah, ah
        show 'red', ax
        pop cx
        show 'green-blue', cx

        mov ax, 1130h           ; font information
        mov bh, 3
        push bp
        int 10h
        mov ax, bp
        pop bp
        push ax
        show 'font-seg', es
        pop ax
        show 'font-off', ax

        int 11h
        show 'equipment', ax
        int 12h
        show 'memory', ax

        mov ah, 01h             ; keyboard check with no input left
        int 16h
        mov ax, 0
        jz .nokey
        mov ax, 1
.nokey: show 'key', ax

        xor ax, ax              ; mouse reset
        int 33h
        show 'mouse', ax
        show 'buttons', bx
        int 20h

; Prints the $-ended name at SI and AX in hex, then CR LF.
print:  call print_hex
        mov dx, crlf
        mov ah, 09h
        int 21h
        ret
crlf:   db 13, 10, '$'
%include "bios_print.inc"
