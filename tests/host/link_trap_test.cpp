// Link traps end to end: a program reads its own sites back after the
// linker rewrote them, counts its traps, and meets an unknown name.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "linker/procedure_names.h"
#include "support/brindle_run.h"

namespace host::testing {
using namespace test_support;
namespace {

// The stub offset of a procedure: stubs are five bytes each, one per
// distinct procedure in table order.
unsigned stub_offset(std::string_view name) {
    std::vector<std::string_view> distinct;
    for (auto n : linker::kProcedureNames)
        if (std::find(distinct.begin(), distinct.end(), n) == distinct.end()) distinct.push_back(n);
    return unsigned(std::find(distinct.begin(), distinct.end(), name) - distinct.begin()) * 5;
}

std::vector<unsigned> hex_bytes(const std::string& text) {
    std::istringstream in(text);
    std::vector<unsigned> out;
    std::string b;
    while (in >> b) out.push_back(unsigned(std::stoul(b, nullptr, 16)));
    return out;
}

TEST(LinkTrap, SitesAreRewrittenByteForByte) {
    Scratch s;
    const auto tb = s.install_compiler("host_patch");
    const Outcome o = s.run();
    ASSERT_EQ(o.out.rfind(startup_line(tb), 0), 0u) << o.out;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 0);

    std::istringstream lines(o.out.substr(startup_line(tb).size()));
    unsigned stub_segment = 0;
    for (const char* name : {"_LN", "_abort", "_read_a_line", "_iliffeint"}) {
        SCOPED_TRACE(name);
        const size_t n = std::string(name).size();
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "keep ok\r");
        std::getline(lines, line);
        ASSERT_EQ(line.rfind("site ", 0), 0u) << line;
        const size_t stub_at = line.find(" stub ");
        ASSERT_NE(stub_at, std::string::npos);
        const auto site = hex_bytes(line.substr(5, stub_at - 5));
        const auto stub = hex_bytes(line.substr(stub_at + 6));
        ASSERT_EQ(site.size(), n + 3);
        EXPECT_EQ(site[0], 0x90u);
        EXPECT_EQ(site[1], 0x9Au);
        EXPECT_EQ(site[2] | site[3] << 8, stub_offset(name));
        const unsigned seg = site[4] | site[5] << 8;
        if (stub_segment) {
            EXPECT_EQ(seg, stub_segment);  // every stub in one segment
        }
        stub_segment = seg;
        for (size_t k = 6; k < site.size(); ++k) EXPECT_EQ(site[k], 0x90u) << "byte " << k;
        ASSERT_EQ(stub.size(), 5u);
        EXPECT_EQ(stub[0], 0xFEu);
        EXPECT_EQ(stub[1], 0x38u);
        EXPECT_EQ(stub[4], 0xCBu);  // a far procedure
    }
    // Four stepped sites and two Returncode sites run twice: six traps.
    std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest, "traps 0006 rc 0000 0000\r\n");
}

}  // namespace
}  // namespace host::testing
