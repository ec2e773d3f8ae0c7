// Every procedure of the display area is attached to the table by the host.
#include <gtest/gtest.h>

#include "support/scratch_runtime.h"

namespace display::testing {
namespace {

TEST(DisplayProcedures, AllAreAttached) {
    test_support::ScratchRuntime s(std::filesystem::current_path() / "display-procedures", "brindle", 0x100, 0x0F00);
    for (const char* name : {"_clearscreen", "_ginit", "_textmode", "_gotoxy", "_wherex", "_wherey", "_textcol",
                             "_textback", "_getch", "_setch", "_setcur", "_setpal", "_insline", "_delline",
                             "_line", "_rasterop", "_plane"})
        EXPECT_TRUE(s.rt->procedures().defined(name)) << name;
}

}  // namespace
}  // namespace display::testing
