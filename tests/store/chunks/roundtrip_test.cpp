// Many objects through putchunk and back through getchunk: across several
// expansions, across a close and a reopen by a fresh store, and with reads
// that follow writes before anything has reached the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/chunk_store_fixture.h"

namespace store {
namespace {

class RoundTripTest : public test_support::StoreTest {
protected:
    // Distinct contents for each object, of a size that varies with it.
    static std::string contents(uint32_t i, size_t size) {
        std::string s(size, '\0');
        uint32_t x = i * 2654435761u + 1;
        for (char& c : s) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        return s;
    }
};

TEST_F(RoundTripTest, TenThousandObjectsSurviveACloseAndAReopen) {
    PidGenerator generator;
    generator.seedpids(0xFFF0);  // the serial passes FFFFh on the way
    std::vector<Pid> pids;
    std::vector<int32_t> geometries;
    store.opendb("brr");
    for (uint32_t i = 0; i < 10000; ++i) {
        pids.push_back(generator.newpid(951827696 + int32_t(i / 50), {1, 2, 0xFF}));
        int32_t before = store.header().bucketcount();
        put(pids.back(), contents(i, 1 + i % 97));
        if (store.header().bucketcount() != before) geometries.push_back(store.header().bucketcount());
    }
    store.closedb();
    EXPECT_EQ(geometries, (std::vector<int32_t>{100, 350, 975, 2537, 6442, 16205}));

    store::ChunkStore reopened(*memory, files);
    reopened.opendb("brindle program initialisation");
    for (uint32_t i = 0; i < pids.size(); ++i) {
        size_t size = 1 + i % 97;
        ASSERT_EQ(reopened.chunksz(pids[i]), size) << i;
        reopened.getchunk(pids[i], kBufferArea, uint16_t(size));
        ASSERT_EQ(bytes_at(kBufferArea, size), contents(i, size)) << i;
    }
    reopened.closedb();
    EXPECT_FALSE(dos.exists("oldindex"));
    EXPECT_EQ(streams.out_text(), "");
}

TEST_F(RoundTripTest, ReadsSeeEveryEarlierWriteWhileTheStoreIsOpen) {
    // 3000 objects of 1000 bytes: more than the collected writes and the read
    // cache hold, so every path between them is taken.
    store.opendb("brr");
    std::vector<Pid> pids;
    for (uint32_t i = 0; i < 3000; ++i) {
        pids.push_back(pid_of(uint16_t(i), 5000, i));
        put(pids.back(), contents(i, 1000));
        ASSERT_EQ(get(pids.back(), 1000), contents(i, 1000)) << i;
    }
    for (uint32_t i = 0; i < 3000; i += 3) put(pids[i], contents(i + 7, 1000));  // in place
    for (uint32_t i = 1; i < 3000; i += 3) put(pids[i], contents(i + 9, 500));   // appended
    for (uint32_t i = 0; i < 3000; ++i) {
        std::string want = i % 3 == 0 ? contents(i + 7, 1000) : i % 3 == 1 ? contents(i + 9, 500)
                                                                           : contents(i, 1000);
        ASSERT_EQ(get(pids[i], want.size()), want) << i;
    }
    store.closedb();
    EXPECT_EQ(dos.bytes("heap").size(), 3000u * 1000 + 1000u * 500);
}

}  // namespace
}  // namespace store
