; 10 000 lines between pseudo-random points of the mode 10h screen, in 15
; colours, drawn into the EGA/VGA planes directly (write mode 2, a bit mask
; a pixel, Bresenham's steps). Ends with INT 20h.
        org 100h
        mov ax, 0010h
        int 10h
        mov ax, 0A000h
        mov es, ax
        mov dx, 3CEh
        mov ax, 0205h           ; write mode 2: the CPU byte is the colour
        out dx, ax
        mov word [count], 10000
next:   call random_x
        mov [x0], ax
        call random_y
        mov [y0], ax
        call random_x
        mov [x1], ax
        call random_y
        mov [y1], ax
        mov ax, [count]
        and al, 0Fh
        or al, 01h
        mov [color], al
        call line
        dec word [count]
        jnz next
        mov dx, 3CEh
        mov ax, 0FF08h          ; bit mask and write mode as the BIOS left them
        out dx, ax
        mov ax, 0005h
        out dx, ax
        int 20h

; The next seed of a 16-bit linear congruential generator in AX.
random: mov ax, [seed]
        mov bx, 25173
        mul bx
        add ax, 13849
        mov [seed], ax
        ret
random_x:                       ; 0 to 639
        call random
        mov bx, 640
        mul bx
        mov ax, dx
        ret
random_y:                       ; 0 to 349
        call random
        mov bx, 350
        mul bx
        mov ax, dx
        ret

; From (x0, y0) to (x1, y1) in colour: SI is x, BP the offset of line y.
line:   mov ax, [x1]
        sub ax, [x0]
        mov bx, 1
        jge .dx
        neg ax
        neg bx
.dx:    mov [dx_], ax           ; |dx|
        mov [sx], bx
        mov ax, [y1]
        sub ax, [y0]
        mov bx, 80
        jge .dy
        neg ax
        neg bx
.dy:    neg ax
        mov [dy_], ax           ; -|dy|
        mov [sy], bx            ; a line down or up, in bytes
        add ax, [dx_]
        mov [err], ax
        mov ax, [y1]
        mov bx, 80
        mul bx
        mov [end_line], ax
        mov ax, [y0]
        mul bx
        mov bp, ax
        mov si, [x0]
.plot:  mov ax, si
        mov cl, al
        and cl, 7
        mov ah, 80h
        shr ah, cl
        mov al, 08h             ; the bit mask: this pixel only
        mov dx, 3CEh
        out dx, ax
        mov di, si
        shr di, 1
        shr di, 1
        shr di, 1
        add di, bp
        mov al, [es:di]         ; the latches keep the byte's other pixels
        mov al, [color]
        mov [es:di], al
        cmp si, [x1]
        jne .step
        cmp bp, [end_line]
        je .done
.step:  mov ax, [err]
        shl ax, 1
        cmp ax, [dy_]
        jl .no_x
        mov bx, [dy_]
        add [err], bx
        add si, [sx]
.no_x:  cmp ax, [dx_]
        jg .plot
        mov bx, [dx_]
        add [err], bx
        add bp, [sy]
        jmp .plot
.done:  ret

seed:   dw 1
count:  dw 0
x0:     dw 0
y0:     dw 0
x1:     dw 0
y1:     dw 0
dx_:    dw 0
dy_:    dw 0
sx:     dw 0
sy:     dw 0
err:    dw 0
end_line: dw 0
color:  db 0
