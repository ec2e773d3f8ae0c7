// Every procedure of the devices area is attached to the table by the host.
#include <gtest/gtest.h>

#include "support/scratch_runtime.h"

namespace devices::testing {
namespace {

TEST(DevicesProcedures, AllAreAttached) {
    test_support::ScratchRuntime s(std::filesystem::current_path() / "devices-procedures", "brindle", 0x100, 0x0F00);
    for (const char* name : {"_mousex", "_mousey", "_mousebut", "_mousepres", "_mouseshow", "_mousehide", "_SQRT",
                             "_EXP", "_LN", "_SIN", "_COS", "_TAN", "_ATAN", "_TRUNCATE"})
        EXPECT_TRUE(s.rt->procedures().defined(name)) << name;
}

}  // namespace
}  // namespace devices::testing
