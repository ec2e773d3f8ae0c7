// A recording stand-in for the DOS handles under the standard streams:
// writes are kept per handle, reads come from queued chunks.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "io/stream.h"

namespace io::testing {

class FakeHandles : public HandleIo {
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

}  // namespace io::testing
