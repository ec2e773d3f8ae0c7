; Reads link-trap sites back after the linker has rewritten them. Each site
; runs with the trap flag set: the single-step interrupt after the site's
; first byte (the no-operation) lands in `step`, which checks the registers
; the trap must keep, prints the site's bytes and the bytes of the stub its
; far call leads to, and resumes behind the site without making the call.
; A hook on interrupt 18h counts the traps; two Returncode sites run twice
; each and must trap once each.
        org 100h
        xor ax, ax
        mov es, ax
        ; single-step vector
        mov word [es:4], step
        mov [es:6], cs
        ; count traps, then go on to the link trap handler
        mov ax, [es:18h*4]
        mov [old18], ax
        mov ax, [es:18h*4+2]
        mov [old18+2], ax
        mov word [es:18h*4], count
        mov [es:18h*4+2], cs

%macro stepped_site 1
        mov word [site], %%site
        mov word [site_end], %%after
        mov [sp_before], sp
        mov ax, 4444h
        mov es, ax
        mov si, 1111h
        mov di, 2222h
        mov bp, 3333h
        mov ax, 0501h           ; TF, DF and CF on, every other flag off
        push ax
        popf
%%site: db 0CDh, 18h, %1, 0
%%after:
        cld
%endmacro

        stepped_site '_LN'
        stepped_site '_abort'
        stepped_site '_read_a_line'
        stepped_site '_iliffeint'

        ; two Returncode sites, each executed twice
        mov cx, 2
again:  push cx
        db 0CDh, 18h, 'Returncode', 0
        mov [rc1], ax
        db 0CDh, 18h, 'Returncode', 0
        mov [rc2], ax
        pop cx
        loop again

        mov si, traps_text
        call print_z
        mov ax, [traps]
        call print_hex16
        mov si, rc_text
        call print_z
        mov ax, [rc1]
        call print_hex16
        call print_space
        mov ax, [rc2]
        call print_hex16
        call print_crlf
        mov al, 0
        jmp exit_al

count:  inc word [cs:traps]
        jmp far [cs:old18]

; The single-step handler. Stack: BP, then IP, CS, flags of the stepped code.
step:   push bp
        mov bp, sp
        push ax
        mov ax, [cs:site]
        inc ax
        cmp [bp+2], ax          ; just behind the site's no-operation?
        je .site
        pop ax
        pop bp
        iret
.site:  ; the registers as the trap left them
        mov ax, 0
        cmp si, 1111h
        jne .bad
        cmp di, 2222h
        jne .bad
        cmp word [bp], 3333h
        jne .bad
        mov ax, es
        cmp ax, 4444h
        jne .bad
        mov ax, ds
        mov bx, cs
        cmp ax, bx
        jne .bad
        lea ax, [bp+8]
        cmp ax, [sp_before]
        jne .bad
        mov ax, [bp+6]
        and ax, 0CD5h
        cmp ax, 0401h           ; DF and CF as set, the rest off
        jne .bad
        mov si, keep_ok
        jmp .said
.bad:   mov si, keep_bad
.said:  call print_z
        ; the site's bytes
        mov si, site_text
        call print_z
        mov si, [site]
.byte:  cmp si, [site_end]
        je .stub
        mov al, [si]
        call print_hex8
        call print_space
        inc si
        jmp .byte
.stub:  ; the stub that the far call leads to
        mov si, stub_text
        call print_z
        mov si, [site]
        les di, [si+2]
        mov cx, 5
.sbyte: mov al, [es:di]
        call print_hex8
        call print_space
        inc di
        loop .sbyte
        call print_crlf
        ; resume behind the site, no longer stepping
        mov ax, [site_end]
        mov [bp+2], ax
        and word [bp+6], 0FEFFh
        pop ax
        pop bp
        iret

site        dw 0
site_end    dw 0
sp_before   dw 0
old18       dd 0
traps       dw 0
rc1         dw 0FFFFh
rc2         dw 0FFFFh
keep_ok     db 'keep ok', 13, 10, 0
keep_bad    db 'keep BAD', 13, 10, 0
site_text   db 'site ', 0
stub_text   db 'stub ', 0
traps_text  db 'traps ', 0
rc_text     db ' rc ', 0

%include "host_lib.inc"
