// The output and input procedures' C++ parts over test stand-ins: a fake
// DOS with files and failures on demand, standard streams over recording
// handles, a screen sink that records each character, and a run-time error
// routine that throws.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "io/character_sink.h"
#include "io/input.h"
#include "io/output.h"
#include "store/config/file_primitives.h"
#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/recording_streams.h"
#include "support/recording_streams.h"

namespace io::testing {

// Every character handed to the screen sink, in order.
struct RecordingSink : CharacterSink {
    std::vector<int8_t> characters;
    void screenputchar(int8_t c) override { characters.push_back(c); }
    std::string text() const { return std::string(characters.begin(), characters.end()); }
};

// A fake DOS whose handles 1 and 2 are recorded as they are written.
struct Dos : test_support::FakeDos {
    std::map<uint16_t, std::vector<std::string>> standard_writes;
    store::DosResult write(uint16_t handle, const uint8_t* buffer, uint16_t count) override {
        if (handle == 1 || handle == 2) {
            standard_writes[handle].emplace_back(reinterpret_cast<const char*>(buffer), count);
            return {true, count};
        }
        return FakeDos::write(handle, buffer, count);
    }
};

class IoTest : public ::testing::Test {
protected:
    IoTest()
        : streams(handles), files(dos, texts.out, fatal), raw(dos, streams.out), output(sink, raw),
          input(streams.in, files) {}

    // Opens a file of the fake DOS holding `bytes` for reading and writing.
    int16_t file_with(const std::string& bytes, const std::string& name = "data") {
        dos.put(name, bytes);
        return files.dosopen(name, 2);
    }
    // Standard input holding `text`.
    void standard_input(const std::string& text) { handles.chunks = {text}; }

    test_support::FakeHandles handles;
    base::StandardStreams streams;
    Dos dos;
    test_support::RecordingStreams texts;  // the file primitives' detail lines
    test_support::ThrowingFatal fatal;
    store::FilePrimitives files;
    RecordingSink sink;
    RawWriter raw;
    Output output;
    Input input;
};

}  // namespace io::testing
