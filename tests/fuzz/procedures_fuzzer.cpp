// The standard procedures on random parameter blocks: a fresh run-time
// system (fuzz_runtime.h), the program registered or not, and up to four
// calls, each of any procedure with a parameter block of random bytes
// (addresses in it lead anywhere in the PC's memory). A run-time error ends
// the input, as it ends the program; any other way out is a fault.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_runtime.h"
#include "linker/procedure_names.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::FuzzRuntime f("procedures");
    try {
        if (in.ConsumeBool()) f.register_program();
        for (int call = 0; call < 4 && in.remaining_bytes() > 0; ++call) {
            const std::string_view name = linker::kProcedureNames[in.ConsumeIntegralInRange<size_t>(0, 98)];
            f.call(name, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 72)));
        }
    } catch (const platform::dos::ProcessExit&) {
        // a run-time error ended the program
    }
    return 0;
}
