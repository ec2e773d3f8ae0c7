; Binds procedures of code segments named on the command line and calls
; them. "t" followed by triples SEGMENT PROCEDURE TYPE: for triple i (line
; 10 + i) the program binds the procedure (checking that the entry comes
; back both in DX:AX and at +46 of the block), calls it far and prints
; "AAAA x ", the word it returned and x = n when the entry's segment is new
; to the run, o when an earlier triple had it. Then, on a new line, after
; _terminate: for each triple 1 when its segment's block is still in use
; (its MCB has an owner), 0 when it was released. Then, on a third line,
; as a second program (a new _defpidreg): the first triple bound and
; called again, "AAAA x" with x = ~ when its segment is another than the
; first time, = when the same; and the first binding's entry called once
; more, "AAAA".
; "m PROCEDURE TYPE" binds the procedure from the segments a, b, ..., q in
; turn (lines 100 to 116): the 17th is one too many.
SLOTS   equ 3
PNAME   equ 0                       ; the procedure name
PTYPE   equ 1                       ; its type
SNAME   equ 2                       ; the segment name

%include "val_lib.inc"

; the next word of the command tail as a string into slot %1
%macro word_string 1
        call next_word
        ensure nc
        literal %1, text
%endmacro

        org 100h
        VAL_START 1000h, SLOTS
        mov word [tail], 81h
        call next_word              ; the mode
        ensure nc
        cmp byte [text + 2], 'm'
        je many

        ; ---- triples ----------------------------------------------------
        mov word [line_cell], 10
        xor bx, bx                  ; triple number x 4
.triple:
        call next_word
        jc .bound
        literal SNAME, text
        word_string PNAME
        word_string PTYPE
        call bind
        mov [entries + bx], ax
        mov [entries + bx + 2], dx
        call far [entries + bx]
        call print_hex16
        mov al, 'n'                 ; the segment seen before?
        mov si, 0
.seen:  cmp si, bx
        jae .seen_done
        mov dx, [entries + si + 2]
        cmp dx, [entries + bx + 2]
        je .old
        add si, 4
        jmp .seen
.old:   mov al, 'o'
.seen_done:
        call print_char
        mov al, ' '
        call print_char
        inc word [line_cell]
        add bx, 4
        jmp .triple
.bound: mov [count], bx
        call print_crlf

        trap '_terminate'
        xor bx, bx
.owners:
        cmp bx, [count]
        jae .owned
        mov ax, [entries + bx + 2]  ; the MCB lies the paragraph before
        dec ax
        mov es, ax
        mov ax, [es:1]
        push ds
        pop es
        or ax, ax
        mov al, '0'
        jz .free
        mov al, '1'
.free:  call print_char
        add bx, 4
        jmp .owners
.owned: call print_crlf

        push cs                     ; the second program
        mov ax, line_cell
        push ax
        push ss
        push word [pidreg]
        lead
        trap '_defpidreg'
        add sp, 10
        mov word [line_cell], 50
        mov word [tail], 81h
        call next_word
        word_string SNAME
        word_string PNAME
        word_string PTYPE
        call bind
        mov [again], ax
        mov [again + 2], dx
        call far [again]
        call print_hex16
        mov al, '='
        mov dx, [again + 2]
        cmp dx, [entries + 2]
        je .same
        mov al, '~'
.same:  call print_char
        mov al, ' '
        call print_char
        call far [entries]
        call print_hex16
        call print_crlf
        trap '_terminate'
        mov ax, 4C00h
        int 21h

        ; ---- seventeen segments -----------------------------------------
many:   word_string PNAME
        word_string PTYPE
        mov word [line_cell], 100
        mov byte [text + 2], 'a'
        mov word [text], 1
.next:  literal SNAME, text
        call bind
        inc byte [text + 2]
        inc word [line_cell]
        cmp byte [text + 2], 'q' + 1
        jbe .next
        trap '_terminate'
        mov ax, 4C00h
        int 21h

; _bind(PNAME, PTYPE, SNAME): the entry in DX:AX, checked against +46 of the
; block; keeps BX
bind:   push_pid PNAME
        push_pid PTYPE
        push_pid SNAME
        lead
        trap '_bind'
        mov si, sp
        cmp ax, [si + 46]
        ensure e
        cmp dx, [si + 48]
        ensure e
        add sp, 50
        ret

; the next blank-separated word of the command tail as a literal at
; `text`; carry set when the tail has no more
next_word:
        push bx
        mov si, [tail]
        mov bl, [80h]
        xor bh, bh
        add bx, 81h                 ; the tail's end
.blank: cmp si, bx
        jae .none
        cmp byte [si], ' '
        jne .start
        inc si
        jmp .blank
.start: mov di, text + 2
.char:  cmp si, bx
        jae .end
        mov al, [si]
        cmp al, ' '
        je .end
        mov [di], al
        inc si
        inc di
        jmp .char
.end:   mov [tail], si
        sub di, text + 2
        mov [text], di
        pop bx
        clc
        ret
.none:  pop bx
        stc
        ret

print_char:
        push ax
        push dx
        mov dl, al
        mov ah, 02h
        int 21h
        pop dx
        pop ax
        ret
print_hex16:
        push ax
        push bx
        push cx
        mov cx, 4
        mov bx, ax
.digit: rol bx, 1
        rol bx, 1
        rol bx, 1
        rol bx, 1
        mov al, bl
        and al, 0Fh
        add al, '0'
        cmp al, '9'
        jbe .put
        add al, 'A' - '0' - 10
.put:   call print_char
        loop .digit
        pop cx
        pop bx
        pop ax
        ret
print_crlf:
        mov al, 13
        call print_char
        mov al, 10
        call print_char
        ret

        VAL_END
tail            dw 0
count           dw 0
entries         times 16 dd 0
again           dd 0
text            dw 0
                times 128 db 0
