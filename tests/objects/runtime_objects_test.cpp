// The object heap inside a real host runtime (PC, DOS, store files in a
// scratch folder as drive C:), with programs initialised and terminated
// through the control area as `_defpidreg` and `_terminate` do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/runtime.h"
#include "objects/pid_frame.h"
#include "platform/dos/layout.h"

namespace {

namespace fs = std::filesystem;

class RuntimeObjects : public ::testing::Test {
protected:
    RuntimeObjects() {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(folder_ / "7layer.sys", std::ios::binary)
            << "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
               "OLDINDEX=oldindex\r\nMACHINEID=1 2 ff\r\n";
        platform::PcConfig config;
        config.drive_c = folder_.string();
        host::Invocation inv;
        inv.arguments = {"brindle"};
        inv.current_folder = folder_;
        rt = std::make_unique<host::Runtime>(config, inv);
        rt->store().check();
        rt->startup.heapinit();
        rt->startup.clear_character_cache();
        // A stack for the "program": its PID register at the top.
        stack_seg = rt->dos().allocate(0x1000).segment;
        rt->machine().cpu().set(platform::cpu::SS, stack_seg);
        rt->machine().cpu().set(platform::cpu::SP, 0xFFE0);
    }
    ~RuntimeObjects() override { fs::remove_all(folder_); }

    void start_program() {
        rt->control().lifecycle.initialise({0xFFF0, stack_seg}, {0x0000, stack_seg});
    }
    void end_program() { rt->control().lifecycle.terminate(); }
    objects::Heap& heap() { return rt->objects().heap(); }
    platform::Memory& mem() { return rt->machine().memory(); }
    store::Pid pid(uint32_t at) { return store::Pid::read(mem(), at); }

    fs::path folder_ = fs::current_path() / "objects-scratch" /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::unique_ptr<host::Runtime> rt;
    uint16_t stack_seg = 0;
};

TEST_F(RuntimeObjects, SaveAreaIsABlockOfTheHostProcess) {
    const uint16_t seg = rt->objects().save_area().segment();
    EXPECT_EQ(mem().read16(uint16_t(seg - 1), platform::dos::mcb::kOwner), rt->host_psp());
    EXPECT_EQ(rt->objects().divide.handler(), (platform::FarPtr{objects::kDivideStubOffset, seg}));
}

TEST_F(RuntimeObjects, RootAndWhatItReachesComeBackInTheNextProgram) {
    const platform::FarPtr vector0 = rt->machine().vector(0);
    store::Pid root, child, leaf;
    start_program();
    {
        objects::PidFrame frame(rt->machine().cpu(), mem(), 3);
        heap().newobject(48, true, frame[0]);
        heap().newobject(40, true, frame[1]);
        heap().newobject(100, false, frame[2]);
        root = pid(frame[0]);
        child = pid(frame[1]);
        leaf = pid(frame[2]);
        heap().makeroot(root);
        heap().setattr(root, 0x2C);
        heap().setattr(leaf, 0x08);
        heap().writepid(16, frame[0], frame[1]);
        heap().writepid(0, frame[1], frame[2]);
        for (uint16_t i = 0; i < 100; ++i)
            mem().write8(heap().objaddr(leaf).address() + i, uint8_t(3 * i));
    }
    EXPECT_EQ(rt->machine().vector(0), rt->objects().divide.handler());
    end_program();
    EXPECT_EQ(rt->machine().vector(0), vector0);
    EXPECT_FALSE(rt->store().store.is_open());
    EXPECT_EQ(rt->store().pids.size(), 0u);

    start_program();
    const uint64_t faultins = rt->objects().system.layer3().counters().faultins;
    EXPECT_EQ(heap().attribute(root), 0x2C);
    EXPECT_EQ(heap().flags(root), store::kFlagRoot | store::kFlagHaspids | store::kFlagStored);
    store::Pid c, l;
    heap().read_host(root, 16, c.bytes.data(), 16);
    EXPECT_EQ(c, child);
    heap().read_host(c, 0, l.bytes.data(), 16);
    EXPECT_EQ(l, leaf);
    EXPECT_EQ(heap().flags(c), store::kFlagHaspids | store::kFlagStored);
    EXPECT_EQ(heap().attribute(l), 0x08);
    EXPECT_EQ(heap().flags(l), store::kFlagStored);
    EXPECT_EQ(heap().objsize(l), 100);
    const uint32_t at = heap().objaddr(l).address();
    for (uint16_t i = 0; i < 100; ++i) ASSERT_EQ(mem().read8(at + i), uint8_t(3 * i)) << i;
    EXPECT_EQ(rt->objects().system.layer3().counters().faultins, faultins + 3);
    end_program();
}

}  // namespace
