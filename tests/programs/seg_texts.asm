; A second code segment for _bind (installed as texts.out): "hello" gives
; 1234h, and "count" counts its own calls from 100h on.
%include "seg_lib.inc"

        SEGMENT_START hello
hello:  PROCEDURE count, 'hello', 'I'
        mov ax, 1234h
        retf
count:  PROCEDURE chain_end, 'count', 'I'
        inc word [cs:counter]
        mov ax, [cs:counter]
        retf
chain_end:
        SEGMENT_END

counter         dw 100h
