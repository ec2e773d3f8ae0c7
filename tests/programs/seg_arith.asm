; A code segment for _bind (installed as arith.out): four procedures, each
; returning a word in AX by a far return. "count" counts its calls in a
; word of the segment, so a second load starts again at 1; "seven" reads
; its result from the segment, so it works only where the image's offsets
; count from the segment's start; the two "ab" differ in their types.
%include "seg_lib.inc"

        SEGMENT_START count
count:  PROCEDURE seven, 'count', 'I'
        inc word [cs:counter]
        mov ax, [cs:counter]
        retf
seven:  PROCEDURE ab_int, 'seven', 'I'
        mov ax, [cs:seven_value]
        retf
ab_int: PROCEDURE ab_real, 'ab', 'I'
        mov ax, 0ABh
        retf
ab_real: PROCEDURE chain_end, 'ab', 'R'
        mov ax, 0BAh
        retf
chain_end:
        SEGMENT_END

counter         dw 0
seven_value     dw 7
