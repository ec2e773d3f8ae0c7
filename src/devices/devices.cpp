// The mouse and mathematics procedures over their parameter blocks.
#include "devices/devices.h"


#include "devices/maths.h"
#include "linker/param_block.h"

namespace devices {

namespace {
constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint16_t kMouseReset = 0x0000;
constexpr uint16_t kMouseShow = 0x0001;
constexpr uint16_t kMouseHide = 0x0002;
constexpr uint16_t kMouseRead = 0x0003;

constexpr uint16_t kOperand = 10;  // and the result of every procedure here
constexpr uint16_t kRealSize = 8;
// The real's eight bytes run from +10 to +17, so its top word, at 10 + 8 - 2 = 16, takes the
// result.
constexpr uint16_t kTruncateResult = 16;
}  // namespace

void Devices::define_procedures(linker::ProcedureTable& table) {
    define_mouse(table);
    define_maths(table);
}

// The driver's answer stays in the CPU registers, so a caller that wants it must read them right
// after this returns.
void Devices::mouse_driver(uint16_t function) {
    machine_.cpu().set(platform::cpu::AX, function);
    machine_.call_interrupt(kMouseInterrupt);
}

void Devices::define_mouse(linker::ProcedureTable& table) {
    using platform::cpu::Reg16;
    // Builds one handler per register. `reg` is captured by value because the handler runs after
    // define_mouse has returned; `this` is captured as a pointer, so this object must outlive the
    // handlers' use.
    auto reading = [this](Reg16 reg) {
        return [this, reg] {
            mouse_driver(kMouseRead);
            linker::ParamBlock(machine_).set_word(kOperand, machine_.cpu().get(reg));
        };
    };
    table.define("_mousepres", [this] {
        mouse_driver(kMouseReset);
        // Any non-zero AX becomes exactly 1, so FFFFh is stored as 1.
        linker::ParamBlock(machine_).set_word(kOperand, machine_.cpu().ax() != 0 ? 1 : 0);
    });
    table.define("_mouseshow", [this] { mouse_driver(kMouseShow); });
    table.define("_mousehide", [this] { mouse_driver(kMouseHide); });
    table.define("_mousex", reading(platform::cpu::CX));
    table.define("_mousey", reading(platform::cpu::DX));
    table.define("_mousebut", reading(platform::cpu::BX));
}

void Devices::define_maths(linker::ProcedureTable& table) {
    // As with the mouse readings, `f` is copied into the handler, which reads the real, evaluates
    // it and writes the result over the same eight bytes.
    auto function = [this](Function f) {
        return [this, f] {
            linker::ParamBlock b(machine_);
            double x = 0;
            b.read(kOperand, &x, kRealSize);
            const MathResult r = evaluate(f, x);
            // A report does not stop the handler: the substitute value is still written below, and
            // the operand never stays in place of a result.
            if (r.error) standard_error_.printf("%s: %s error\n", function_name(f), r.error);
            b.write(kOperand, &r.value, kRealSize);
        };
    };
    table.define("_SIN", function(Function::Sin));
    table.define("_COS", function(Function::Cos));
    table.define("_TAN", function(Function::Tan));
    table.define("_ATAN", function(Function::Atan));
    table.define("_EXP", function(Function::Exp));
    table.define("_LN", function(Function::Log));
    table.define("_SQRT", function(Function::Sqrt));
    table.define("_TRUNCATE", [this] {
        linker::ParamBlock b(machine_);
        double x = 0;
        b.read(kOperand, &x, kRealSize);
        // The cast to unsigned keeps the bits: -1.5 truncates to -1 and is stored as FFFFh.
        b.set_word(kTruncateResult, uint16_t(truncate(x)));
    });
}

}  // namespace devices
