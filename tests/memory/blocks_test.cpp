// The memory block manager: sizes, the collection countdown, the order of
// the attempts when memory is short, and its three fatal reports.
#include "memory/blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "store/layer3/object_store.h"
#include "support/fakes.h"
#include "support/recording_streams.h"

namespace memory {
namespace {

using test_support::Arena;
using test_support::Ended;

// Records what the manager asks of the object store; each step may run a
// test's own action (freeing memory, say).
struct Recorder : Reclaimer {
    std::vector<std::string> steps;
    // Both are empty unless a test sets them. They run after the step is recorded, so the log
    // holds the step whatever the action does.
    std::function<void()> on_collect, on_stabilise;
    void collect(uint16_t mode) override {
        steps.push_back("collect " + std::to_string(mode));
        if (on_collect) on_collect();
    }
    void stabilise() override {
        steps.push_back("stabilise");
        if (on_stabilise) on_stabilise();
    }
};

class BlocksTest : public ::testing::Test {
protected:
    // The recorder is declared after blocks, but all members are constructed before this body
    // runs, so the address refers to a finished object.
    BlocksTest() { blocks.set_reclaimer(&recorder); }
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    Arena arena;
    base::FatalReport storeerror = store::storeerror_report(fatal, streams.err);
    // Built from arena, streams and storeerror, which must therefore be declared above it.
    Blocks blocks{arena, streams.out, storeerror};
    Recorder recorder;
};

// The division rounds down before the one is added: 35 / 16 + 1 = 3, and an exact multiple gains a
// whole paragraph, 16 / 16 + 1 = 2. The largest claim, 65535, gives 4095 + 1 = 4096, so the
// paragraph count still fits 16 bits.
TEST_F(BlocksTest, BlockSizeIsBytesOverSixteenPlusOneParagraph) {
    struct Case {
        uint16_t bytes, paragraphs;
    } cases[] = {{0, 1}, {15, 1}, {16, 2}, {35, 3}, {40000, 2501}, {65535, 4096}};
    for (const Case& c : cases) {
        platform::FarPtr p = blocks.claimblock(c.bytes);
        EXPECT_EQ(p.off, 0);
        EXPECT_EQ(arena.size_of(p.seg), c.paragraphs) << c.bytes;
    }
}

TEST_F(BlocksTest, CollectsBeforeThe501stAndThe1002ndRequest) {
    std::vector<int> collected_at;
    int request = 0;
    // The lambda reads request by reference, so it sees the number of the claim in progress. One
    // DOS request per claim means that request - 1 have been made if the collection runs first.
    recorder.on_collect = [&] {
        collected_at.push_back(request);
        EXPECT_EQ(arena.requests, request - 1) << "the collection comes before DOS is asked";
    };
    for (request = 1; request <= 1600; ++request) {
        platform::FarPtr p = blocks.claimblock(1);
        // Each block goes back at once, so memory never runs short and the countdown alone causes
        // the collections. They come every 501 requests; the next would be at 2004, past the end
        // of the loop.
        blocks.dosfreeseg(p);
    }
    EXPECT_EQ(collected_at, (std::vector<int>{501, 1002, 1503}));
    EXPECT_EQ(recorder.steps.front(), "collect 0");
}

TEST_F(BlocksTest, ShortMemoryThatTheCollectionRelievesNeedsNoStabilise) {
    arena.cap = 10;
    platform::FarPtr held = blocks.claimblock(100);  // 7 paragraphs
    // The first claim leaves 10 - 7 = 3 paragraphs, too few for another 7. Freeing the held block
    // inside the collection lets the retry succeed, so the manager has no reason to go on to
    // stabilise.
    recorder.on_collect = [&] { blocks.dosfreeseg(held); };
    platform::FarPtr p = blocks.claimblock(100);
    EXPECT_NE(p.seg, 0);
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"collect 0"}));
}

TEST_F(BlocksTest, StabiliseComesAfterAFruitlessCollection) {
    arena.cap = 10;
    platform::FarPtr held = blocks.claimblock(100);
    // Nothing is set for the collection, so the retry after it fails as well and only the third
    // attempt finds room. Afterwards 10 - 7 = 3 paragraphs are free.
    recorder.on_stabilise = [&] { blocks.dosfreeseg(held); };
    blocks.claimblock(100);
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"collect 0", "stabilise"}));
    EXPECT_EQ(blocks.memoryavailable(), 3 * 16);
}

TEST_F(BlocksTest, HeapOverflowReportsTheUnsignedClaimAndTheLargestFreeBlock) {
    arena.cap = 1000;
    blocks.claimblock(1000);  // 63 paragraphs, 937 left
    try {
        // This needs 2501 paragraphs, more than the whole arena, so neither step can help. The
        // report gives 937 * 16 = 14992 bytes as available, and 40000 would print as a negative
        // number if taken as a signed 16-bit value.
        blocks.claimblock(40000);
        FAIL() << "the claim returned";
    } catch (const Ended& e) {
        EXPECT_STREQ(e.what(), "called from layer 3");
    }
    EXPECT_EQ(streams.out_text(), "\nAttempt to claim 40000 bytes Memory available 14992\n");
    EXPECT_EQ(streams.err_text(), "\nPersistent store layer3 error\n\t Heap overflow  \n");
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"collect 0", "stabilise"}));
}

TEST_F(BlocksTest, FatalReportsOfDos) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {"arena damaged on a request", [&] { arena.fail_code = 7; blocks.claimblock(10); },
         "memory control blocks destroyed "},
        {"arena damaged on a release", [&] { arena.release_code = 7; blocks.dosfreeseg({0, 0x1000}); },
         "memory control blocks destroyed "},
        {"release of a foreign segment", [&] { blocks.dosfreeseg({0, 0x4321}); },
         "illegal dosfreeseg call"},
    };
    for (const Case& c : cases) {
        // The cases share one arena, so a code left from the previous case would hide the cause of
        // the next failure. With both at zero, the last case fails because of its segment alone.
        arena.fail_code = arena.release_code = 0;
        streams.clear();
        recorder.steps.clear();
        EXPECT_THROW(c.act(), Ended) << c.what;
        EXPECT_EQ(streams.err_text(), std::string("\nPersistent store layer3 error\n\t ") + c.message + " \n")
            << c.what;
        EXPECT_TRUE(recorder.steps.empty()) << "error 7 ends at once: " << c.what;
    }
}

TEST_F(BlocksTest, WithoutAnObjectStoreTheStepsDoNothing) {
    Blocks bare(arena, streams.out, storeerror);
    arena.cap = 5;
    // Five paragraphs are free, yet the figure is 0 before this manager has made a claim; the
    // failed claim below brings it to 5 * 16.
    EXPECT_EQ(bare.memoryavailable(), 0);
    // The claim needs 200 / 16 + 1 = 13 paragraphs. Without a reclaimer the manager still makes
    // all three attempts before it reports.
    EXPECT_THROW(bare.claimblock(200), Ended);
    EXPECT_EQ(arena.requests, 3);  // the three DOS attempts, nothing else
    EXPECT_EQ(bare.memoryavailable(), 5 * 16);
}

}  // namespace
}  // namespace memory
