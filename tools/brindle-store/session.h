// A store opened by brindle-store in a host folder. The folder is drive C:
// of a PC of its own, so the configuration's file names resolve
// exactly as they do under brindle; the store is opened by the store's own
// code (its journal finished or undone, nothing created, the log left
// alone) while the store's lock keeps every brindle out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/streams.h"
#include "host/platform_adapters.h"
#include "platform/pc.h"
#include "store/chunks/chunk_store.h"
#include "store/config/store_lock.h"

namespace brindle_store {

// The store ended an operation with its own error; what() holds the lines
// it wrote on the way (detail lines, the layer-2 banner).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Another program holds the store.
struct InUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// What was asked for cannot be done (no store here, an unknown PID).
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An index record in use and where it lies in the index file.
struct Located {
    int32_t position = 0;
    store::Record record;
};

class Session {
public:
    enum class Open {
        Verified,  // a store whose header disagrees with its index is refused
        AsItIs,    // for check, which reports what it finds
    };
    // Takes the lock and opens the store of the folder.
    Session(const std::string& folder, Open how);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    store::ChunkStore& store() { return store_; }
    store::FilePrimitives& files() { return files_; }
    platform::Memory& memory() { return pc_.machine().memory(); }
    // The folder the store is in, as the host names it.
    const std::string& folder() const { return folder_; }
    // What the store wrote since the last call (detail lines and banners).
    std::string take_messages();

    // Every record in use, in index file order (also beyond the capacity).
    std::vector<Located> records();
    std::optional<store::Record> find(const store::Pid& pid);
    // The bytes of the object a record names; none when the heap file does
    // not hold them.
    std::optional<std::vector<uint8_t>> bytes(const store::Record& record);
    // Closes the store (the lock stays until the session ends).
    void close();

private:
    class Captured : public base::HandleIo {
    public:
        bool write(uint16_t, const uint8_t* bytes, size_t n) override;
        long read(uint16_t, uint8_t*, size_t) override { return 0; }
        bool is_device(uint16_t) override { return true; }
        std::string text;
    };
    struct Throwing : base::Fatal {
        explicit Throwing(Captured& c) : captured(c) {}
        [[noreturn]] void saerror(const std::string& message) override;
        Captured& captured;
    };

    std::string folder_;
    Captured captured_;
    base::OutputStream out_{captured_, 1, base::OutputStream::Buffering::Unbuffered};
    Throwing fatal_{captured_};
    store::StoreLock lock_;
    platform::Pc pc_;
    host::DosFileServices dos_;
    store::FilePrimitives files_;
    store::ChunkStore store_;
};

// The folder has a configuration file (under any case).
bool has_configuration(const std::string& folder);

}  // namespace brindle_store
