; A run that changes a store all over, for the store's kill harness
; (tests/store/kill/): run it again and again on one store and kill it at
; any moment; the store must hold what the last commit left.
;
; The root R (its PID in "churn.pid", a root of the store through _writep)
; is a structure of 65 16-byte cells, its descriptor and the PIDs of 64
; slot objects, then a 4-byte cell whose low word is the generation g.
; Each run adds one to g first, then for each slot s in turn:
;   - makes and drops four small structures;
;   - when the slot is empty or (s + g) mod 4 is 0, makes a new child Y and
;     a new X naming it, fills both, and puts X in the slot (the old ones
;     are dropped);
;   - otherwise rewrites X, then Y, in place.
; X: descriptor, Y's PID, 60 8-byte cells of payload, a stamp (slot word,
; generation word); its payload byte k is s*7 + g*13 + k (mod 256).
; Y: descriptor, 60 8-byte cells, the stamp; payload byte k is
; s*11 + g*5 + k. Memory is kept short by the harness, so a run writes the
; objects out several times on the way.
        org 100h
%include "io_lib.inc"
%include "obj_lib.inc"

SLOTS    equ 64
PAYLOAD  equ 480
R_GEN    equ 16 * (SLOTS + 1)
X_CHILD  equ 16
X_DATA   equ 32
X_STAMP  equ X_DATA + PAYLOAD
Y_DATA   equ 16
Y_STAMP  equ Y_DATA + PAYLOAD

cell c_root, 0
cell c_x, 1
cell c_y, 2
cell s_name, 3

        io_start
        mov word [line_cell], 10
        mov dx, pid_file
        mov si, c_root
        call obj_load16
        jnc have_root
        ; The first run: R is made, and made a root by _writep.
        FORMSTRUCT root_desc
        mov si, sp
        mov di, c_root
        call obj_copy16
        add sp, 16
        make_string pid_name, s_name
        create_file s_name
        mov [handle], ax
        writep [handle], c_root
        close_file [handle]

have_root:
        mov word [line_cell], 20
        WHERESTRUCT [c_root]
        mov es, dx
        mov di, ax
        inc word [es:di + R_GEN]
        mov ax, [es:di + R_GEN]
        push ds
        pop es
        mov [gen], ax
        mov word [slot], 0

next_slot:
        mov word [line_cell], 30
        mov cx, 4
garbage:
        push cx
        FORMSTRUCT small_desc
        add sp, 16
        pop cx
        loop garbage

        mov word [line_cell], 40
        WHERESTRUCT [c_root]
        call slot_offset
        mov di, c_x
        call copy_in
        mov si, c_x
        call is_nil
        jz replace
        mov ax, [slot]
        add ax, [gen]
        test ax, 3
        jz replace

        ; In place: X first, then Y.
        mov word [line_cell], 50
        WHERESTRUCT [c_x]
        mov bx, X_CHILD
        mov di, c_y
        call copy_in
        WHERESTRUCT [c_x]
        call fill_x
        WHERESTRUCT [c_y]
        call fill_y
        jmp slot_done

replace:
        mov word [line_cell], 60
        FORMSTRUCT y_desc
        mov si, sp
        mov di, c_y
        call obj_copy16
        add sp, 16
        WHERESTRUCT [c_y]
        call fill_y
        FORMSTRUCT x_desc
        mov si, sp
        mov di, c_x
        call obj_copy16
        add sp, 16
        WHERESTRUCT [c_x]
        call fill_x
        WHERESTRUCT [c_x]
        mov bx, X_CHILD
        mov si, c_y
        call copy_out
        WHERESTRUCT [c_root]
        call slot_offset
        mov si, c_x
        call copy_out

slot_done:
        inc word [slot]
        cmp word [slot], SLOTS
        jb next_slot
        mov word [line_cell], 70
        terminate
        mov al, 0
        jmp exit_al

; BX = the offset of the slot's cell in R
slot_offset:
        mov bx, [slot]
        mov cl, 4
        shl bx, cl
        add bx, 16
        ret

; ZF set when the 16 bytes at DS:SI are nil
is_nil:
        push cx
        mov cx, 8
        xor ax, ax
.or:    or ax, [si]
        add si, 2
        loop .or
        or ax, ax
        pop cx
        ret

; 16 bytes from DX:AX+BX to DS:DI (DS = ES again afterwards)
copy_in:
        push ds
        push si
        push cx
        push ds
        pop es
        mov si, ax
        add si, bx
        mov ds, dx
        mov cx, 8
        cld
        rep movsw
        pop cx
        pop si
        pop ds
        ret

; 16 bytes from DS:SI to DX:AX+BX
copy_out:
        push di
        push cx
        mov es, dx
        mov di, ax
        add di, bx
        mov cx, 8
        cld
        rep movsw
        push ds
        pop es
        pop cx
        pop di
        ret

; X at DX:AX: its payload for (slot, gen) and its stamp
fill_x:
        mov es, dx
        mov di, ax
        mov al, [slot]
        mov bl, 7
        mul bl
        mov dl, al
        mov al, [gen]
        mov bl, 13
        mul bl
        add al, dl
        push di
        add di, X_DATA
        call fill_bytes
        pop di
        add di, X_STAMP
        call stamp
        ret

; Y at DX:AX: its payload and stamp
fill_y:
        mov es, dx
        mov di, ax
        mov al, [slot]
        mov bl, 11
        mul bl
        mov dl, al
        mov al, [gen]
        mov bl, 5
        mul bl
        add al, dl
        push di
        add di, Y_DATA
        call fill_bytes
        pop di
        add di, Y_STAMP
        call stamp
        ret

; PAYLOAD bytes at ES:DI counting up from AL
fill_bytes:
        mov cx, PAYLOAD
        cld
.b:     stosb
        inc al
        loop .b
        ret

; the slot and generation words at ES:DI, then ES = DS again
stamp:
        mov ax, [slot]
        mov [es:di], ax
        mov ax, [gen]
        mov [es:di + 2], ax
        push ds
        pop es
        ret

root_desc  db SLOTS + 1, 0, 1, 4, 'Root', 0, 0, 0, 0, 0, 0, 0, 0
x_desc     db 2, PAYLOAD / 8, 1, 5, 'Churn', 0, 0, 0, 0, 0, 0, 0
y_desc     db 1, PAYLOAD / 8, 1, 5, 'Child', 0, 0, 0, 0, 0, 0, 0
small_desc db 1, 8, 0, 4, 'Junk', 0, 0, 0, 0, 0, 0, 0, 0
pid_file   db 'churn.pid', 0
literal pid_name, 'churn.pid'
handle     dw 0
gen        dw 0
slot       dw 0

%include "host_lib.inc"
