; A full-screen text program: clears the screen to white on blue, writes a
; framed title and a red status line at set places, puts the cursor on row
; 10, waits for a key and ends.
        org 100h
        mov ax, 0600h           ; clear the whole screen, white on blue
        mov bh, 1Fh
        xor cx, cx
        mov dx, 184Fh
        int 10h
        mov dx, 0205h           ; frame corners and title at row 2
        mov si, title
        mov bl, 1Eh
        call text
        mov dx, 1600h           ; status line at row 22, yellow on red
        mov si, status
        mov bl, 4Eh
        call text
        mov ah, 02h
        xor bh, bh
        mov dx, 0A00h
        int 10h
        xor ah, ah              ; wait for a key
        int 16h
        int 20h

; Writes the NUL-ended string at SI from row DH, column DL in attribute BL.
text:   mov ah, 02h
        xor bh, bh
        int 10h
        lodsb
        or al, al
        jz .done
        mov ah, 09h
        mov cx, 1
        int 10h
        inc dl
        jmp text
.done:  ret
title:  db 0C9h, 0CDh, ' Brindle screen ', 0CDh, 0BBh, 0
status: db 'status: ready', 0
