// A small store built step by step, with every byte of the PIDLAM, index,
// heap and log files checked after each close.
#include <gtest/gtest.h>

#include <string>

#include "support/chunk_store_fixture.h"

namespace store {
namespace {

using test_support::FakeDos;

FakeDos::Bytes hex(const std::string& text) {
    FakeDos::Bytes out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

const std::string kFree = "00000000000000000000000000000000 0000 0000 00000000 00000000 00000000 00 00 04";

// The index file: `capacity` free slots with the given records in place.
FakeDos::Bytes index_file(int capacity, std::initializer_list<std::pair<int, std::string>> records) {
    FakeDos::Bytes out;
    for (int slot = 0; slot < capacity; ++slot) {
        std::string record = kFree;
        for (const auto& [at, bytes] : records)
            if (at == slot) record = bytes;
        FakeDos::Bytes b = hex(record);
        EXPECT_EQ(b.size(), 35u);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

class GoldenStoreTest : public test_support::StoreTest {
protected:
    // Bucket 1 of 100 for both: hash keys 1 + 1000 and 2 + 1099.
    Pid a = pid_of(1, 1000, 0x11111111);
    Pid b = pid_of(2, 1099, 0x22222222);
};

TEST_F(GoldenStoreTest, StepByStep) {
    store.opendb("brr");
    store.closedb();
    EXPECT_EQ(dos.bytes("pidlam"), FakeDos::Bytes(44, 0));
    EXPECT_EQ(dos.bytes("index"), FakeDos::Bytes{});
    EXPECT_EQ(dos.bytes("heap"), FakeDos::Bytes{});
    EXPECT_EQ(dos.text("logfile"), "");

    // The first object: the index expands to 100 buckets on the way.
    store.opendb("step 1");
    put(a, "abc");
    store.closedb();
    const std::string record_a =
        "0100 010002 00ff00 e8030000 11111111 0000 0300 00000000 00000000 00000000 18 ff 20";
    EXPECT_EQ(dos.bytes("pidlam"), hex("96000000 64000000 32000000 ac0d0000" + std::string(56, '0')));
    EXPECT_EQ(dos.bytes("index"), index_file(150, {{1, record_a}}));
    EXPECT_EQ(dos.text("heap"), "abc");
    EXPECT_EQ(dos.text("logfile"), "putchunk\r\n1 size=3 ");
    EXPECT_FALSE(dos.exists("oldindex"));

    // A second object in the same bucket goes to the first overflow slot;
    // the first is stored again with its size, in place.
    store.opendb("step 2");
    put(b, "de");
    put(a, "xyz");
    store.closedb();
    const std::string chained_a =
        "0100 010002 00ff00 e8030000 11111111 0000 0300 00000000 00000000 ac0d0000 18 ff 20";
    const std::string record_b =
        "0200 010002 00ff00 4b040000 22222222 0000 0200 03000000 00000000 00000000 18 ff 20";
    EXPECT_EQ(dos.bytes("pidlam"), hex("96000000 64000000 31000000 cf0d0000" + std::string(56, '0')));
    EXPECT_EQ(dos.bytes("index"), index_file(150, {{1, chained_a}, {100, record_b}}));
    EXPECT_EQ(dos.text("heap"), "xyzde");
    EXPECT_EQ(dos.text("logfile"), "putchunk\r\n2 size=2 putchunk\r\n2 size=2 putchunk\r\n1 size=3 ");

    // Read back by a store that starts from the files alone.
    store::ChunkStore fresh(*memory, files);
    fresh.opendb("step 3");
    fresh.getchunk(b, kBufferArea, 2);
    EXPECT_EQ(bytes_at(kBufferArea, 2), "de");
    fresh.getchunk(a, kBufferArea, 3);
    EXPECT_EQ(bytes_at(kBufferArea, 3), "xyz");
    fresh.closedb();
    EXPECT_EQ(dos.text("heap"), "xyzde");
    EXPECT_EQ(dos.text("logfile"), "getchunk\r\n2 size=2 getchunk\r\n1 size=3 ");
}

}  // namespace
}  // namespace store
