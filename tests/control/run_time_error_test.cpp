// The run-time error report, the global return code, the single
// termination and the raw terminate.
#include "control/run_time_error.h"

#include "control/control_fixture.h"

namespace control::testing {
namespace {

// Drives saerror through its whole path: the report goes to handle 2, the termination hooks run if
// a program is registered, the line number becomes the return code, and the raw terminate counts
// itself in ended and throws ProcessEnded. Tests install their hooks on
// control.lifecycle.termination and set the line through register_program before raising the
// error.
TEST_F(ControlTest, ErrorAtLine12ReportsTerminatesOnceAndEnds) {
    int terminations = 0;
    control.lifecycle.termination.close_store = [&] { ++terminations; };
    register_program(12);
    EXPECT_THROW(control.run_time_error.saerror("structure class violation"), ProcessEnded);
    EXPECT_EQ(handles.all(2),
              "\r\nBrindle Run time library error:\r\n\t structure class violation\r\n"
              "line 12\r\n(null) 0\r\n");
    EXPECT_EQ(control.program.return_code(), 12);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(ended, 1);
}

// Only the latest record is shown, as its name and its offset in hex; the segment is left out.
TEST_F(ControlTest, ReportShowsTheLastRecordedContext) {
    register_program(3);
    control.context.record("FORMSTRUCT", {0x1a2b, kStackSeg});
    control.context.record("CONCAT", {0xffe0, kStackSeg});
    EXPECT_THROW(control.run_time_error.saerror("x"), ProcessEnded);
    EXPECT_NE(handles.all(2).find("line 3\r\nCONCAT ffe0\r\n"), std::string::npos);
}

// The hook raises a second error while the first is still terminating. The inner call reports and
// throws ProcessEnded, which unwinds through the hook and the outer call, so the outer one never
// reaches the raw terminate.
TEST_F(ControlTest, ErrorDuringItsOwnTerminationIsReportedButNotTerminatedAgain) {
    int terminations = 0;
    register_program(40);
    control.lifecycle.termination.heapend = [&] {
        ++terminations;
        control.run_time_error.saerror("called from layer 3");
    };
    EXPECT_THROW(control.run_time_error.saerror("Heap overflow "), ProcessEnded);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(ended, 1);  // the inner report ended the process
    const std::string err = handles.all(2);
    EXPECT_NE(err.find("\t Heap overflow \r\nline 40"), std::string::npos);
    EXPECT_NE(err.find("\t called from layer 3\r\nline 40"), std::string::npos);
}

TEST_F(ControlTest, ErrorBeforeAnyProgramShowsLine0AndRunsNoTermination) {
    int terminations = 0;
    control.lifecycle.termination.restore_divide_vector = [&] { ++terminations; };
    EXPECT_THROW(control.run_time_error.saerror("called by linker"), ProcessEnded);
    EXPECT_EQ(handles.all(2),
              "\r\nBrindle Run time library error:\r\n\t called by linker\r\nline 0\r\n"
              "(null) 0\r\n");
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(control.program.return_code(), 1);  // not a success
}

TEST_F(ControlTest, PendingStandardOutputIsDeliveredBeforeTheProcessEnds) {
    handles.devices[1] = false;  // standard output is a file: block-buffered
    register_program(5);
    streams.out.write("detail line\n");
    // Proves the text is still held in the buffer, so its later arrival is due to the error path.
    EXPECT_EQ(handles.all(1), "");
    EXPECT_THROW(control.run_time_error.saerror("x"), ProcessEnded);
    EXPECT_EQ(handles.all(1), "detail line\r\n");
    // ... and before the report, so a shared file reads in order.
    ASSERT_FALSE(handles.order.empty());
    EXPECT_EQ(handles.order.front(), 1);
}

// set_line stores -2 as the word FFFEh; both the report and the return code must read it back as
// signed, not as 65534.
TEST_F(ControlTest, NegativeLineIsShownSigned) {
    register_program(-2);
    EXPECT_THROW(control.run_time_error.saerror("x"), ProcessEnded);
    EXPECT_NE(handles.all(2).find("line -2\r\n"), std::string::npos);
    EXPECT_EQ(control.program.return_code(), -2);
}

}  // namespace
}  // namespace control::testing
