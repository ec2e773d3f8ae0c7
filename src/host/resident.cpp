// Obtaining the resident segments from the DOS.
#include "host/resident.h"

#include <stdexcept>
#include <string>

namespace host {

namespace {
uint16_t block(platform::dos::Dos& dos, size_t bytes) {
    // DOS allocates in 16-byte paragraphs, so the size is rounded up: 33 bytes take (33 + 15) / 16
    // = 3 paragraphs.
    const auto got = dos.allocate(uint16_t((bytes + 15) / 16));
    if (!got.ok())
        throw std::runtime_error("no memory for the run-time system (DOS error " +
                                 std::to_string(got.error) + ")");
    return got.segment;
}
}  // namespace

ResidentSegments ResidentSegments::allocate(platform::dos::Dos& dos, size_t argument_bytes) {
    const size_t data = resident_layout::kArgumentsOffset + argument_bytes;
    // Offsets within a segment have 16 bits, so table and arguments together must fit in 64 KiB.
    // Checking before the first block is requested means this failure leaves nothing allocated.
    if (data > 0x10000) throw std::runtime_error("the command line is too long");
    ResidentSegments s;
    s.trap = block(dos, linker::trap_layout::kBytes);
    s.stubs = block(dos, linker::ProcedureTable::kStubBytes);
    s.data = block(dos, data);
    s.save_area = block(dos, resident_layout::kSaveAreaBlockBytes);
    return s;
}

}  // namespace host
