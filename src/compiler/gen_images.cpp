// Code for images. An image is a structure of the images' class whose
// first 60 bytes are the descriptor the raster operations read
// (runtime_records.h): image(w, h) makes one over a bitmap of its own (a
// vector whose bytes from its data byte 4 are the rows), screenimage(p)
// one over a plane of the EGA/VGA screen, view(img, x, y, w, h) one over a
// rectangle of another's pixels, sharing its bitmap or plane. Each is made
// by a routine of the compiled code, emitted once and called near: the
// operands pushed, room for the new image's PID reserved above them.
#include "compiler/codegen.h"

#include "compiler/runtime_records.h"

namespace compiler {

using namespace x86;

namespace {
// The most a routine pushes below the caller's SP: its frame, the PIDs it
// holds and a standard procedure's block.
constexpr int kRoutineStack = 96;
}  // namespace

void CodeGen::make_image(const CallExpr* e) {
    reserve(layout::kPidSize);
    value(e->args[0]);
    value(e->args[1]);
    note_line(e->at.line);
    pushed(kRoutineStack);
    pushed(-kRoutineStack);
    as_.call(helper(make_image_));
    pushed(-4);  // the routine pops the width and the height
}

void CodeGen::screen_image(const CallExpr* e) {
    reserve(layout::kPidSize);
    value(e->args[0]);
    note_line(e->at.line);
    pushed(kRoutineStack);
    pushed(-kRoutineStack);
    as_.call(helper(screen_image_));
    pushed(-2);
}

void CodeGen::view(const CallExpr* e) {
    reserve(layout::kPidSize);
    object(e->args[0]);
    for (size_t i = 1; i < 5; ++i) value(e->args[i]);
    note_line(e->at.line);
    pushed(kRoutineStack);
    pushed(-kRoutineStack);
    as_.call(helper(view_image_));
    pushed(-int(layout::kPidSize + 8));
}

void CodeGen::image_helpers() {
    namespace img = image_class;
    const Label image_descriptor = record(img::kDescriptor);
    // A new image structure, its PID pushed; then ES:BX its byte 0.
    auto new_image = [&] {
        as_.alu(Sub, SP, int16_t(layout::kPidSize));
        as_.push(CS);
        as_.mov_label(AX, image_descriptor);
        as_.push(AX);
        as_.push(AX);
        trap("_formstruct");
        as_.alu(Add, SP, int16_t(6));
    };
    auto image_bytes = [&](Mem pid) {  // ES:BX = byte 0 of the image whose PID is at pid
        as_.lea(AX, pid);
        as_.push(SS);
        as_.push(AX);
        as_.push(AX);
        trap("_wherestruct");
        as_.alu(Add, SP, int16_t(6));
        as_.mov(ES, DX);
        as_.mov(BX, AX);
    };
    auto copy_pid = [&](Mem from, Mem to) { copy_words(from, to, 8); };
    auto put_dword = [&](uint16_t field, Mem from) {  // a signed word, sign-extended into a 4-byte field
        as_.mov(AX, from);
        as_.cwd();
        as_.mov(in_es(at_bx(int16_t(field))), AX);
        as_.mov(in_es(at_bx(int16_t(field + 2))), DX);
    };
    auto not_negative = [&](Mem m) {  // a negative size counts as 0
        const Label ok = as_.new_label();
        as_.alu(Cmp, m, int16_t(0));
        as_.jcc(GE, ok);
        as_.mov_imm(m, 0);
        as_.bind(ok);
    };

    if (make_image_ != kNoLabel) {
        // image(w, h): [bp+4] h, [bp+6] w, [bp+8] the result's room.
        const Mem h = at_bp(4), w = at_bp(6), result = at_bp(8);
        const Mem row_size = at_bp(-2), bitmap = at_bp(-18), image = at_bp(-34);
        const Label too_large = as_.new_label();
        as_.bind(make_image_);
        as_.push(BP);
        as_.mov(BP, SP);
        not_negative(w);
        not_negative(h);
        as_.mov(AX, w);
        as_.alu(Add, AX, int16_t(7));
        as_.shr(AX, 3);  // bytes a row (w is at most 32767, so w + 7 stays unsigned)
        as_.push(AX);
        as_.mul(h);
        as_.test(DX, DX);
        as_.jcc(NE, too_large);
        as_.alu(Cmp, AX, int16_t(img::kMaxPixelBytes));
        as_.jcc(A, too_large);
        as_.inc(AX);
        as_.shr(AX, 1);  // ints: two pixel bytes each
        // The bitmap: _iliffeint(1, n, 0), +10 L, +8 U, +6 fill, +4 +2 not read.
        as_.mov(BX, AX);
        as_.mov(AX, uint16_t(1));
        as_.push(AX);
        as_.push(BX);
        as_.alu(Xor, AX, AX);
        for (int k = 0; k < 4; ++k) as_.push(AX);
        trap("_iliffeint");
        as_.alu(Add, SP, int16_t(12));
        for (int k = 7; k >= 0; --k) {  // its PID from the PID register, held on the stack
            as_.mov(AX, absolute(uint16_t(layout::kPidRegister + 2 * k)));
            as_.push(AX);
        }
        new_image();
        image_bytes(image);
        copy_pid(bitmap, in_es(at_bx(img::kBitmap)));
        put_dword(img::kRowSize, row_size);
        put_dword(img::kWidth, w);
        put_dword(img::kHeight, h);  // on screen, x, y and plane stay 0
        copy_pid(image, result);
        as_.mov(SP, BP);
        as_.pop(BP);
        as_.ret(4);
        as_.bind(too_large);
        run_time_error("image too large: its pixels take more than 29996 bytes", {});
    }

    if (screen_image_ != kNoLabel) {
        // screenimage(p): [bp+4] the plane, [bp+6] the result's room.
        const Mem plane = at_bp(4), result = at_bp(6), image = at_bp(-16);
        as_.bind(screen_image_);
        as_.push(BP);
        as_.mov(BP, SP);
        new_image();
        image_bytes(image);
        as_.mov_imm(in_es(at_bx(img::kOnScreen)), 1);
        as_.mov_imm(in_es(at_bx(img::kRowSize)), img::kScreenRowSize);
        as_.mov_imm(in_es(at_bx(img::kWidth)), img::kScreenWidth);
        as_.mov_imm(in_es(at_bx(img::kHeight)), img::kScreenHeight);
        put_dword(img::kPlane, plane);
        copy_pid(image, result);
        as_.mov(SP, BP);
        as_.pop(BP);
        as_.ret(2);
    }

    if (view_image_ != kNoLabel) {
        // view(img, x, y, w, h): [bp+4] h, [bp+6] w, [bp+8] y, [bp+10] x,
        // [bp+12] the image, [bp+28] the result's room.
        const Mem h = at_bp(4), w = at_bp(6), y = at_bp(8), x = at_bp(10), parent = at_bp(12),
                  result = at_bp(28);
        // The view, then what it takes from its parent: the bitmap, the
        // on-screen flag, row size and plane (4 bytes each), x, y, width, height.
        const Mem image = at_bp(-16), bitmap = at_bp(-32), shared = at_bp(-44);
        const Mem px = at_bp(-46), py = at_bp(-48), pw = at_bp(-50), ph = at_bp(-52);
        constexpr uint16_t kShared[] = {img::kOnScreen, img::kRowSize, img::kPlane};
        as_.bind(view_image_);
        as_.push(BP);
        as_.mov(BP, SP);
        new_image();  // first: making it may move objects, so the parent is read after
        as_.alu(Sub, SP, int16_t(52 - 16));
        as_.lea(SI, parent);
        validate_structure(image_descriptor, {});
        copy_pid(in_es(at_bx(img::kBitmap)), bitmap);
        for (int f = 0; f < 3; ++f) copy_words(in_es(at_bx(int16_t(kShared[f]))), offset(shared, int16_t(4 * f)), 2);
        const std::pair<uint16_t, Mem> dims[] = {{img::kX, px}, {img::kY, py}, {img::kWidth, pw}, {img::kHeight, ph}};
        for (auto& [field, m] : dims) {
            as_.mov(AX, in_es(at_bx(int16_t(field))));
            as_.mov(m, AX);
        }
        // The rectangle within the parent: left of it, above it, beyond its
        // right or lower edge is cut off.
        auto clip = [&](Mem at, Mem size, Mem parent_size) {
            const Label inside = as_.new_label(), not_past = as_.new_label(), fits = as_.new_label();
            not_negative(size);
            as_.mov(AX, at);
            as_.test(AX, AX);
            as_.jcc(NS, inside);
            as_.alu(Add, size, AX);  // a negative start takes its part off the size
            as_.mov_imm(at, 0);
            not_negative(size);
            as_.bind(inside);
            as_.mov(AX, at);
            as_.alu(Cmp, AX, parent_size);
            as_.jcc(LE, not_past);
            as_.mov(AX, parent_size);
            as_.mov(at, AX);
            as_.bind(not_past);
            as_.mov(CX, parent_size);
            as_.alu(Sub, CX, at);
            as_.alu(Cmp, size, CX);
            as_.jcc(LE, fits);
            as_.mov(size, CX);
            as_.bind(fits);
        };
        clip(x, w, pw);
        clip(y, h, ph);
        as_.mov(AX, px);
        as_.alu(Add, x, AX);
        as_.mov(AX, py);
        as_.alu(Add, y, AX);
        image_bytes(image);
        copy_pid(bitmap, in_es(at_bx(img::kBitmap)));
        for (int f = 0; f < 3; ++f) copy_words(offset(shared, int16_t(4 * f)), in_es(at_bx(int16_t(kShared[f]))), 2);
        put_dword(img::kX, x);
        put_dword(img::kY, y);
        put_dword(img::kWidth, w);
        put_dword(img::kHeight, h);
        copy_pid(image, result);
        as_.mov(SP, BP);
        as_.pop(BP);
        as_.ret(layout::kPidSize + 8);
    }
}

}  // namespace compiler
