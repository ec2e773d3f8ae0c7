// The memory area's services on the assembled PC: DOS memory blocks from the
// DOS arena (owned by the current process), and the standard streams of the
// io area as the text streams of the fatal reports.
#pragma once

#include "io/stream.h"
#include "memory/services.h"
#include "platform/dos/dos.h"

namespace memory {

class PcDosMemory : public DosMemory {
public:
    explicit PcDosMemory(platform::dos::Dos& dos) : dos_(dos) {}
    Allocation allocate(uint16_t paragraphs) override {
        platform::dos::Allocation a = dos_.allocate(paragraphs);
        return {a.error, a.segment, a.largest};
    }
    uint16_t release(uint16_t segment) override { return dos_.free(segment); }

private:
    platform::dos::Dos& dos_;
};

class IoStdStreams : public StdStreams {
public:
    explicit IoStdStreams(io::StandardStreams& streams) : streams_(streams) {}
    void out(std::string_view text) override { streams_.out.write(text); }
    void err(std::string_view text) override {
        streams_.out.flush();  // what went before on standard output comes first
        streams_.err.write(text);
    }

private:
    io::StandardStreams& streams_;
};

}  // namespace memory
