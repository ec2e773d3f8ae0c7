// The store's files as any bytes: the PIDLAM header (the first 44 bytes),
// the index (the next 16-bit count of 35-byte records) and the heap (the
// rest). The store is opened; when it opens, every record's object is
// read, every object faulted in through layer 3 and the object heap, one
// object stored again and a new one stored (which may expand the index),
// and the store closed with its commit. A store that this store wrote
// must open again. Store errors end an input (they end the program under
// brindle); any other way out is a fault.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "memory/blocks.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "platform/machine.h"
#include "store/chunks/chunk_store.h"
#include "store/layer3/object_store.h"
#include "store/pids/pid_generator.h"
#include "store/pids/pid_table.h"
#include "support/fake_clock.h"
#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/recording_streams.h"
#include "support/store_config.h"

namespace {

using test_support::Ended;
using Bytes = std::vector<uint8_t>;

// The object heap over the store on fake files, as the heap's tests wire it.
struct Objects : store::StackRoots {
    uint32_t stack_top() const override { return platform::linear(0x0900, 0xFF00); }
    uint32_t pid_register() const override { return platform::linear(0x0900, 0xFFF0); }

    explicit Objects(test_support::FakeDos& dos) : files(dos, streams.out, fatal) {
        object_store.set_object_maker(heap);
        heap.attach_save_area(area);
        heap.heapinit();
    }
    std::unique_ptr<platform::Machine> machine = std::make_unique<platform::Machine>();
    platform::Memory& m = machine->memory();
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    test_support::Arena arena{0x2000, 0xA000};
    base::FatalReport storeerror = store::storeerror_report(fatal, streams.err);
    memory::Blocks blocks{arena, streams.out, storeerror};
    store::FilePrimitives files;
    store::ChunkStore store{m, files};
    test_support::FakeClock clock;
    store::PidMaker pids{clock, store.settings().machine_id};
    store::PidTable table{m, blocks, streams.out};
    store::ObjectStore object_store{m, blocks, table, store, storeerror, *this};
    objects::SaveArea area{m, 0x0800};
    objects::Heap heap{m, blocks, table, pids, object_store, storeerror, streams.out};
};

constexpr uint32_t kEntry = 0x70000, kData = 0x80000;

void store_object(store::ChunkStore& s, platform::Memory& m, const store::Record& r, uint16_t size) {
    m.write_block(kEntry, r.bytes.data(), store::kEntrySize);
    for (uint32_t i = 0; i < size; ++i) m.write8(kData + i, uint8_t(i * 7));
    s.putchunk(kEntry, kData, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    test_support::FakeDos dos;
    dos.put("7layer.sys", test_support::store_config());
    dos.put("pidlam", in.ConsumeBytes<uint8_t>(store::kHeaderSize));
    const size_t records = in.ConsumeIntegral<uint16_t>();
    dos.put("index", in.ConsumeBytes<uint8_t>(records * store::kEntrySize));
    dos.put("heap", in.ConsumeRemainingBytes<uint8_t>());

    Objects o(dos);
    try {
        o.store.opendb("fuzz");
    } catch (const Ended&) {
        return 0;  // refused: the store's own error
    }
    try {
        std::vector<store::Record> in_use;
        const uint32_t slots = o.store.index_length() / store::kEntrySize;
        for (uint32_t slot = 0; slot < slots && in_use.size() < 64; ++slot) {
            store::Record r;
            o.store.readentry(int32_t(slot * store::kEntrySize), r);
            if (!r.dead()) in_use.push_back(r);
        }
        for (const store::Record& r : in_use) {
            try {
                store::Record found;
                o.store.diskentry(r.pid(), found);
                o.store.getchunk(r.pid(), kData, found.size());
            } catch (const Ended&) {
            }
        }
        for (const store::Record& r : in_use) {
            try {
                o.heap.objaddr(r.pid());  // faultin when it is not resident yet
            } catch (const Ended&) {
            }
        }
        o.object_store.stabilise();
        if (!in_use.empty()) store_object(o.store, o.m, in_use.front(), in_use.front().size());
        store::Record fresh;
        store::Pid pid;
        pid.set_serial(0xF00D);
        pid.set_creation_time(1797908645);
        fresh.set_pid(pid);
        store_object(o.store, o.m, fresh, 40);
        o.store.closedb();
    } catch (const Ended&) {
        return 0;
    }
    // What this store committed, it opens again.
    Objects again(dos);
    try {
        again.store.opendb("again");
    } catch (const Ended&) {
        std::abort();
    }
    return 0;
}
