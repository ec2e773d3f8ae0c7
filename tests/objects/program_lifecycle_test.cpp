// Program initialisation and termination with the object heap and the
// store: Returncode, vector 0, the divide-error handler, two programs in
// turn, a run-time error that writes the store before the program ends.
#include "objects/program_fixture.h"

namespace {

using test_support::ProcessEnded;
using test_support::ProgramTest;

TEST_F(ProgramTest, ReturncodeIsZeroBeforeRegistrationAndMinusOneAfter) {
    call("Returncode");
    EXPECT_EQ(m.cpu().get(platform::cpu::AX), 0);
    defpidreg();
    call("Returncode");
    EXPECT_EQ(m.cpu().get(platform::cpu::AX), 0xFFFF);
    call("_terminate");
    call("Returncode");
    EXPECT_EQ(m.cpu().get(platform::cpu::AX), 0xFFFF);
}

TEST_F(ProgramTest, TerminateRestoresVectorZeroAndNeverInstallsANullOne) {
    const platform::FarPtr before{0x1111, 0x2222};
    m.set_vector(0, before);
    call("_terminate");  // no program registered: no saved vector
    EXPECT_EQ(m.vector(0), before);

    defpidreg();
    EXPECT_EQ(m.vector(0), divide.handler());
    EXPECT_TRUE(store.is_open());
    call("_terminate");
    EXPECT_EQ(m.vector(0), before);
    EXPECT_FALSE(store.is_open());
}

TEST_F(ProgramTest, DivideErrorIsARunTimeErrorWithTheCurrentLine) {
    defpidreg();
    set_line(21);
    store::Pid kept = formstruct(2, 0, 0);
    heap.makeroot(kept);
    // mov ax,1 / xor cl,cl / div cl
    const uint8_t code[] = {0xB8, 0x01, 0x00, 0x30, 0xC9, 0xF6, 0xF1, 0xF4};
    m.memory().write_block(platform::linear(kProgSeg, 0x0200), code, sizeof code);
    m.cpu().set(platform::cpu::CS, kProgSeg);
    m.cpu().set_ip(0x0200);
    EXPECT_THROW(m.run(1000), ProcessEnded);
    EXPECT_NE(err().find("\nBrindle Run time library error:\n\t Divide by zero \nline 21\n"),
              std::string::npos)
        << err();
    EXPECT_EQ(control.program.return_code(), 21);
    EXPECT_FALSE(store.is_open());
    EXPECT_TRUE(in_store(kept));
}

TEST_F(ProgramTest, TwoProgramsInTurnStartEmpty) {
    defpidreg();
    store::Pid first = formstruct(1, 0, 0);
    pop(22);
    // A cached one-character string, as charstring leaves it.
    uint32_t out = area.scratch(0);
    strings.charstring('A', out);
    EXPECT_TRUE(strings.filled('A'));
    call("_terminate");
    EXPECT_EQ(pids.size(), 0u);
    EXPECT_FALSE(store.is_open());

    defpidreg();
    EXPECT_TRUE(store.is_open());
    EXPECT_EQ(pids.size(), 0u);
    EXPECT_FALSE(strings.filled('A'));
    EXPECT_FALSE(in_store(first));  // nothing held it at the first termination
    call("_terminate");
}

TEST_F(ProgramTest, RunTimeErrorAtLine300WritesTheStoreAndEndsWith44) {
    defpidreg();
    set_line(300);
    store::Pid root = formstruct(2, 0, 0);
    heap.makeroot(root);
    pop(22);
    store::Pid field = formstruct(1, 0, 1);
    // The new structure's PID into the root's second cell.
    heap.write_host(root, 16, field.bytes.data(), 16);
    pop(22);
    EXPECT_THROW(call("_abort"), ProcessEnded);
    EXPECT_NE(err().find("\t abort called\nline 300\n"), std::string::npos) << err();
    EXPECT_NE(err().find("FORMSTRUCT "), std::string::npos);
    EXPECT_EQ(uint8_t(control.program.return_code()), 44);
    EXPECT_FALSE(store.is_open());
    EXPECT_TRUE(in_store(root));
    EXPECT_TRUE(in_store(field));
    EXPECT_EQ(pids.size(), 0u);
}

TEST_F(ProgramTest, ErrorInsideTheTerminationsWriteOutIsReportedOnce) {
    defpidreg();
    set_line(12);
    store::Pid root = formstruct(2, 0, 0);
    heap.makeroot(root);
    pop(22);
    // The heap file refuses its writes: the termination's stabilise fails,
    // which reports a second error at the same line and ends at once.
    dos.fail(test_support::FakeDos::Op::Write, 5, "heap");
    arena.release_code = 9;  // and every release fails
    EXPECT_THROW(call("_abort"), ProcessEnded);
    size_t reports = 0;
    for (size_t at = err().find("Brindle Run time library error"); at != std::string::npos;
         at = err().find("Brindle Run time library error", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << err();
    EXPECT_EQ(control.program.return_code(), 12);
}

}  // namespace
