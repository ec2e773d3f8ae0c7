; format: exe
; An MZ executable with its own header and two relocations: the segment of
; its data (a MOV immediate) and the segment of a far call. It prints a text
; from the data segment and one from the far procedure, then its command
; tail (ES is its PSP at entry), and exits with 43. Without the relocations
; the text would be read from the wrong segment and the far call would run
; wild. Offsets inside each segment are written relative to its start label.
header:
        db "MZ"
        dw file_size % 512          ; bytes in the last page
        dw (file_size + 511) / 512  ; pages
        dw 2                        ; relocations
        dw (module - header) / 16   ; header paragraphs
        dw 0010h                    ; min alloc
        dw 0020h                    ; max alloc
        dw (stack - module) / 16    ; SS
        dw 0100h                    ; SP
        dw 0                        ; checksum
        dw start - module           ; IP
        dw 0                        ; CS
        dw relocations - header     ; relocation table
        dw 0                        ; overlay
relocations:
        dw data_fixup - module, 0
        dw far_fixup - module, 0
        align 16, db 0

module:                             ; code segment, paragraph 0 of the load module
start:
        mov ax, (data - module) / 16
data_fixup equ $ - 2
        mov ds, ax
        mov dx, message - data
        mov ah, 09h
        int 21h
        db 9Ah                      ; CALL far far_proc
        dw far_proc - farcode
        dw (farcode - module) / 16
far_fixup equ $ - 2
        push ds
        push es
        pop ds
        mov ah, 40h                 ; the tail from the PSP
        mov bx, 1
        mov dx, 81h
        xor ch, ch
        mov cl, [80h]
        int 21h
        pop ds
        mov dx, crlf - data
        mov ah, 09h
        int 21h
        mov ax, 4C2Bh
        int 21h
        align 16, db 0

farcode:
far_proc:
        mov dx, far_message - data
        mov ah, 09h
        int 21h
        retf
        align 16, db 0

data:
message:     db "exe data ok$"
far_message: db " far call ok [$"
crlf:        db "]", 13, 10, "$"
        align 16, db 0

stack:
        times 256 db 0
file_size equ $ - header
