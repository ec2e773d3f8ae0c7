// `_bind` on any code-segment file: the input's first two strings name the
// procedure and its type, the rest is the image, written as SEG.OUT to
// drive C: (no BRDIR: the current folder) of a fresh run-time system
// (fuzz_runtime.h). A registered program binds the procedure and then
// terminates, which releases the segment. A run-time error ends the input,
// as it ends the program; any other way out is a fault.
#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>

#include "fuzz/fuzz_runtime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string procedure = in.ConsumeRandomLengthString(16);
    const std::string type = in.ConsumeRandomLengthString(16);
    const std::vector<uint8_t> image = in.ConsumeRemainingBytes<uint8_t>();
    fuzz::FuzzRuntime f("bind");
    std::ofstream(f.folder() / "SEG.OUT", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    try {
        f.register_program();
        f.string(0, "SEG");
        f.string(1, type);
        f.string(2, procedure);
        // +0 leading word, +2 segment name, +18 type, +34 procedure name
        std::vector<uint8_t> block(50, 0);
        for (int i = 0; i < 3; ++i) f.memory().read_block(f.cell(i), block.data() + 2 + 16 * i, 16);
        f.call("_bind", block);
        f.call("_terminate", std::vector<uint8_t>(2, 0));
    } catch (const platform::dos::ProcessExit&) {
        // a run-time error ended the program
    }
    return 0;
}
