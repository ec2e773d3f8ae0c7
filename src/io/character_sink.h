// The screen character sink: where every character written to standard
// output goes, one at a time. As long as the display shows text (and always
// on the EGA/VGA) the character is handed to the standard output stream;
// the display area supplies a sink of its own for the Hercules graphics
// screen.
#pragma once

#include <cstdint>

#include "base/streams.h"

namespace io {

class CharacterSink {
public:
    virtual ~CharacterSink() = default;
    // c is the character as a signed 8-bit value.
    virtual void screenputchar(int8_t c) = 0;
};

// Hands each character to the standard output stream.
class StreamSink : public CharacterSink {
public:
    explicit StreamSink(base::OutputStream& out) : out_(out) {}
    void screenputchar(int8_t c) override { out_.put(char(c)); }

private:
    base::OutputStream& out_;
};

}  // namespace io
