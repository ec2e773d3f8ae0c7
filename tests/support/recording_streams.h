// The standard streams over recording handles: writes are kept per handle,
// reads come from queued chunks. Handles 1 and 2 count as devices, so every
// write reaches the record at once.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/streams.h"

namespace test_support {

class FakeHandles : public base::HandleIo {
public:
    bool write(uint16_t handle, const uint8_t* bytes, size_t n) override {
        writes[handle].emplace_back(reinterpret_cast<const char*>(bytes), n);
        order.push_back(handle);
        return true;
    }
    long read(uint16_t, uint8_t* bytes, size_t n) override {
        if (chunks.empty()) return 0;
        std::string c = chunks.front();
        chunks.erase(chunks.begin());
        size_t k = std::min(n, c.size());
        std::copy(c.begin(), c.begin() + long(k), bytes);
        if (k < c.size()) chunks.insert(chunks.begin(), c.substr(k));
        return long(k);
    }
    bool is_device(uint16_t handle) override { return devices[handle]; }

    // Everything written to a handle so far.
    std::string all(uint16_t handle) {
        std::string s;
        for (auto& w : writes[handle]) s += w;
        return s;
    }
    std::map<uint16_t, std::vector<std::string>> writes;
    std::vector<uint16_t> order;  // the handle of every write, in turn
    std::map<uint16_t, bool> devices;
    std::vector<std::string> chunks;
};

// Text with the carriage return the stream puts before each line feed
// taken out again.
inline std::string without_carriage_returns(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out.push_back(s[i]);
    return out;
}

// Text with every carriage return taken out (the DOS's CR LF and a text
// stream's CR before it alike).
inline std::string without_cr(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

struct RecordingStreams {
    RecordingStreams() { handles.devices[1] = handles.devices[2] = true; }

    // What reached standard output and standard error, as text.
    std::string out_text() { return without_carriage_returns(handles.all(1)); }
    std::string err_text() { return without_carriage_returns(handles.all(2)); }
    void clear() { handles.writes.clear(); }

    FakeHandles handles;
    base::StandardStreams streams{handles};
    base::OutputStream& out = streams.out;
    base::OutputStream& err = streams.err;
};

}  // namespace test_support
