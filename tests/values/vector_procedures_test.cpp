// The vector procedures through their stubs: object bytes, sizes and marks
// of the constructors, element reads and writes, bounds and bound faults,
// and the PIDs that must outlive a collection inside a call.
#include "values/values_fixture.h"

namespace values::testing {
namespace {

using store::kFlagHaspids;

// A call's block begins with a leading word, so the last operand pushed lies at offset 2, and a
// PID pushed before an index word covers offsets 4 to 19. Element reads leave their result at the
// upper end of that PID: an integer at 18, a real at 12, a pointer at 4. Constructors return the
// new vector through the PID register instead.
class VectorProceduresTest : public ValuesTest {
protected:
    // `_iliffeint` L..U with every element `fill`; the new PID.
    store::Pid ints(int16_t lower, int16_t upper, int16_t fill) {
        EXPECT_EQ(call("_iliffeint", Operands().word(lower).word(upper).word(fill).word(16).word(1)), "");
        // The next constructor call replaces the register's PID, so it is copied out here at once.
        return registered();
    }
    int16_t subvib(const store::Pid& v, int16_t index) {
        EXPECT_EQ(call("_subvib", Operands().pid(v).word(index)), "");
        const auto b = block(18, 2);
        // The element comes back twice, in AX and in the last two bytes of the PID operand, and
        // both must agree.
        EXPECT_EQ(ax(), uint16_t(b[0] | b[1] << 8));
        return int16_t(ax());
    }
    // The run-time error and the detail line of a call that must fail.
    std::string fault(const char* name, const Operands& operands) {
        // Both this flag and the cleared streams matter for repeated use in one test: without the
        // clearing, the detail line of an earlier fault would be returned again.
        fatal.terminated = true;  // the report only; no termination here
        streams.clear();
        // The call is a statement of its own because the operands of + may be evaluated in either
        // order, and the output must be read after the call.
        const std::string message = call(name, operands);
        return message + "|" + out_text();
    }
    store::Pid some_pid(int i, uint16_t size = 8) { return make(i, size); }
};

TEST_F(VectorProceduresTest, EveryValueProcedureIsAttached) {
    for (const char* name : {"_makevec", "_iliffeint", "_iliffereal", "_iliffepntr", "_subvib", "_subvr",
                             "_subvp", "_subvassib", "_subvassr", "_subvassp", "_lwbop", "_upbop",
                             "_llstring", "_substrop", "_compstr", "_concat"})
        EXPECT_TRUE(procedures.defined(name)) << name;
    // Both `_iliffeint` entries of the table lead to the one procedure.
    EXPECT_EQ(procedures.lookup("_iliffeint"), procedures.entry("_iliffeint"));
}

TEST_F(VectorProceduresTest, IliffeintBuildsFilledIntegerVectors) {
    struct Case {
        int16_t lower, upper, fill;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1, 0, 9, {1, 0, 0, 0}},
        {1, 3, 7, {1, 0, 0, 0, 7, 0, 7, 0, 7, 0}},
        {-1, 0, -2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF}},
    };
    // The element count is upper - lower + 1, so 1..0 gives 0 elements: only the four-byte lower
    // bound remains and the fill is not stored. For -1..0 the lower bound is four FFh bytes,
    // followed by -2 twice as FEh FFh.
    for (const Case& c : cases) {
        const store::Pid v = ints(c.lower, c.upper, c.fill);
        EXPECT_EQ(bytes_of(v), c.bytes) << c.lower << ".." << c.upper;
        EXPECT_EQ(heap.attribute(v), 0x04);
        // Integers are not PIDs, so the object carries no mark for them.
        EXPECT_EQ(heap.flags(v), 0);
    }
}

// The upper bound is the lower bound plus the element count minus 1, here 1 + 0 - 1 = 0. An empty
// vector therefore reports an upper bound one below its lower bound.
TEST_F(VectorProceduresTest, EmptyVectorBounds) {
    const store::Pid v = ints(1, 0, 0);
    EXPECT_EQ(call("_upbop", Operands().pid(v)), "");
    EXPECT_EQ(ax(), 0);
    EXPECT_EQ(dx(), 0);
    EXPECT_EQ(call("_lwbop", Operands().pid(v)), "");
    EXPECT_EQ(ax(), 1);
}

// The result is 32 bits wide in DX:AX. Three elements from -5 give -5 + 3 - 1 = -3, so DX must be
// FFFFh; a zero there would turn the bound into 65533.
TEST_F(VectorProceduresTest, UpperBoundIsSignExtended) {
    EXPECT_EQ(call("_upbop", Operands().pid(ints(-5, -3, 0))), "");
    EXPECT_EQ(ax(), uint16_t(-3));
    EXPECT_EQ(dx(), 0xFFFF);
    EXPECT_EQ(call("_lwbop", Operands().pid(ints(-5, -3, 0))), "");
    EXPECT_EQ(ax(), uint16_t(-5));
}

TEST_F(VectorProceduresTest, IliffererealHasAWholeElementOfHeader) {
    ASSERT_EQ(call("_iliffereal", Operands().word(-2).word(2).real(1.5).word(16).word(1)), "");
    const store::Pid v = registered();
    std::vector<uint8_t> expected = le32(-2);
    // The lower bound takes four bytes and four zero bytes follow, so the first real starts at
    // offset 8. With five elements the object has 8 + 5 x 8 = 48 bytes.
    expected.insert(expected.end(), 4, 0);
    uint8_t real[8];
    const double fill = 1.5;
    std::memcpy(real, &fill, 8);
    for (int k = 0; k < 5; ++k) expected.insert(expected.end(), real, real + 8);
    EXPECT_EQ(bytes_of(v), expected);
    EXPECT_EQ(heap.objsize(v), 48);
    EXPECT_EQ(heap.attribute(v), 0x0C);
}

TEST_F(VectorProceduresTest, IliffepntrSharesTheFillAndHoldsPids) {
    const store::Pid target = some_pid(1);
    ASSERT_EQ(call("_iliffepntr", Operands().word(0).word(3).pid(target).word(16).word(1)), "");
    const store::Pid v = registered();
    EXPECT_EQ(heap.objsize(v), 80);
    EXPECT_EQ(heap.attribute(v), 0x10);
    EXPECT_EQ(heap.flags(v) & kFlagHaspids, kFlagHaspids);
    const std::vector<uint8_t> b = bytes_of(v);
    // The lower bound is 0 here, so the whole 16-byte header is zero. Four elements of 16 bytes
    // after it make the 80 bytes expected above.
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 16), std::vector<uint8_t>(16, 0));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(store::Pid::from(b.data() + 16 + 16 * k), target) << k;
    EXPECT_EQ(context.name(), "ILIFFEPNTR");
    // The context keeps the address of the caller's parameter block along with the name.
    EXPECT_EQ(context.block(), platform::FarPtr({kBlock, kStackSegment}));

    // An empty pointer vector holds no PID and is not marked.
    ASSERT_EQ(call("_iliffepntr", Operands().word(1).word(0).pid(target).word(16).word(1)), "");
    EXPECT_EQ(heap.objsize(registered()), 16);
    EXPECT_EQ(heap.flags(registered()) & kFlagHaspids, 0);
}

// The fixture is new for each test and starts with no context recorded, so a record left by either
// constructor would show. A pointer vector must not be made here before the check.
TEST_F(VectorProceduresTest, OnlyIliffepntrRecordsAnErrorContext) {
    ints(1, 2, 0);
    ASSERT_EQ(call("_iliffereal", Operands().word(1).word(2).real(0).word(16).word(1)), "");
    EXPECT_FALSE(context.recorded());
}

// The operands are the lower bound 5, the three values, the element size 2 and the count 3. The
// value pushed first ends up highest in memory, so the procedure has to store the values in the
// reverse of their order in the block: 7 becomes element 5 and 9 becomes element 7.
TEST_F(VectorProceduresTest, MakevecTakesTheFirstPushedValueFirst) {
    ASSERT_EQ(call("_makevec", Operands().word(5).word(7).word(8).word(9).word(2).word(3)), "");
    const store::Pid v = registered();
    EXPECT_EQ(bytes_of(v), (std::vector<uint8_t>{5, 0, 0, 0, 7, 0, 8, 0, 9, 0}));
    for (int16_t i = 5; i <= 7; ++i) EXPECT_EQ(subvib(v, i), i + 2);
}

TEST_F(VectorProceduresTest, MakevecOfEveryElementSize) {
    const store::Pid p = some_pid(1);
    struct Case {
        uint16_t e;
        std::vector<uint8_t> first, second;  // e1 and e2, pushed in this order
    } cases[] = {
        {1, {'a'}, {'b'}},
        {4, {1, 2, 3, 4}, {5, 6, 7, 8}},
        {8, {1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}},
        {16, std::vector<uint8_t>(p.bytes.begin(), p.bytes.end()), std::vector<uint8_t>(16, 0xEE)},
    };
    // Only the order of the elements is reversed, not the bytes inside one: each value must arrive
    // in the vector with its bytes as they lay in the block. The one-byte values are adjacent
    // there, without padding.
    for (const Case& c : cases) {
        ASSERT_EQ(call("_makevec", Operands().word(-1).raw(c.first).raw(c.second).word(int16_t(c.e)).word(2)), "")
            << c.e;
        const store::Pid v = registered();
        std::vector<uint8_t> expected = le32(-1);
        expected.resize(c.e > 4 ? c.e : 4, 0);
        expected.insert(expected.end(), c.first.begin(), c.first.end());
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(bytes_of(v), expected) << c.e;
        EXPECT_EQ(heap.attribute(v), vector_layout::attribute_of(c.e)) << c.e;
        // The mark follows from the element size alone: 16-byte elements count as PIDs, even the
        // second one here, which is just sixteen EEh bytes.
        EXPECT_EQ(heap.flags(v) & kFlagHaspids, c.e == 16 ? kFlagHaspids : 0) << c.e;
    }
}

TEST_F(VectorProceduresTest, MakevecRefusesSizesWithoutAnAttributeCode) {
    for (int16_t e : {3, 0, 32, -2}) {
        // Nothing follows the bar because this error prints no detail line, unlike a bound fault.
        EXPECT_EQ(fault("_makevec", Operands().word(1).word(0).word(e).word(1)), "illegal element size|") << e;
    }
}

// A vector may be empty but no smaller, so the least upper bound allowed is lower - 1, and that is
// the limit the detail line shows: 0 for lower bound 1, 9 for lower bound 10. `_makevec` is given
// a count, not an upper bound: lower bound 3 with count -1 gives 3 - 1 - 1 = 1, which is below 2.
TEST_F(VectorProceduresTest, BoundsBelowAnEmptyVectorAreRefused) {
    const size_t before = table.size();
    EXPECT_EQ(fault("_iliffeint", Operands().word(1).word(-2).word(0).word(16).word(1)),
              "array bounds fault|\r\n-2 < 0\r\n");
    EXPECT_EQ(fault("_iliffepntr", Operands().word(10).word(5).pid(store::Pid{}).word(16).word(1)),
              "array bounds fault|\r\n5 < 9\r\n");
    EXPECT_EQ(fault("_makevec", Operands().word(3).word(2).word(-1)), "array bounds fault|\r\n1 < 2\r\n");
    // The bounds must be checked before the heap is asked for an object, or a refused call would
    // leave an entry in the table.
    EXPECT_EQ(table.size(), before) << "no object is made";
}

// The first four rows sit on both sides of the 30000-byte limit: 4 + 14998 x 2 and 16 + 1874 x 16
// fit exactly, and one more element gives 30002 or 30016. The last asks for 16 + 65536 x 16 =
// 1048592 bytes, which is reported as 65535, the most a 16-bit size can hold.
TEST_F(VectorProceduresTest, OverLargeVectorsReachTheHeapsSizeCheck) {
    struct Case {
        const char* name;
        Operands operands;
        const char* shown;
    } cases[] = {
        {"_iliffeint", Operands().word(1).word(14998).word(0).word(16).word(1), ""},
        {"_iliffeint", Operands().word(1).word(14999).word(0).word(16).word(1), "size = 30002 "},
        {"_iliffepntr", Operands().word(1).word(1874).pid(store::Pid{}).word(16).word(1), ""},
        {"_iliffepntr", Operands().word(1).word(1875).pid(store::Pid{}).word(16).word(1), "size = 30016 "},
        // 65536 pointers would wrap to a 16-byte object in 16-bit arithmetic.
        {"_iliffepntr", Operands().word(-32768).word(32767).pid(store::Pid{}).word(16).word(1),
         "size = 65535 "},
    };
    for (const Case& c : cases) {
        streams.clear();
        fatal.terminated = true;
        const std::string end = call(c.name, c.operands);
        // An empty `shown` marks a row whose call must succeed.
        if (*c.shown) {
            EXPECT_EQ(end, "called from layer 3") << c.shown;
            EXPECT_EQ(streams.out_text(), c.shown);
        } else {
            EXPECT_EQ(end, "") << c.name;
        }
    }
}

TEST_F(VectorProceduresTest, SubvibReadsAndSubvassibWrites) {
    const store::Pid v = ints(-1, 1, 4);
    // -300 is FED4h, so both bytes of the element have to be written and read back. Reading the
    // elements on either side then shows that the write kept to its own two bytes.
    ASSERT_EQ(call("_subvassib", Operands().pid(v).word(0).word(-300)), "");
    EXPECT_EQ(subvib(v, -1), 4);
    EXPECT_EQ(subvib(v, 0), -300);
    EXPECT_EQ(subvib(v, 1), 4);
    // The vector operand below the result is untouched.
    EXPECT_EQ(store::Pid::from(block(4, 16).data()).bytes[0], v.bytes[0]);
    // The context belongs to the latest recording call: `_subvassib` ran first, and the reads
    // after it left their own name.
    EXPECT_EQ(context.name(), "SUBVIB");
}

TEST_F(VectorProceduresTest, ElementIndexOutsideTheBoundsIsAFault) {
    const store::Pid v = ints(1, 10, 0);
    // Each vector's PID is taken from the register inside its own lambda, before the next
    // constructor overwrites it. The three have different bounds, so the limit in a detail line
    // shows which vector was checked.
    const store::Pid r = [&] {
        call("_iliffereal", Operands().word(1).word(4).real(0).word(16).word(1));
        return registered();
    }();
    const store::Pid p = [&] {
        call("_iliffepntr", Operands().word(0).word(2).pid(store::Pid{}).word(16).word(1));
        return registered();
    }();
    struct Case {
        const char* name;
        Operands operands;
        const char* expected;
    } cases[] = {
        {"_subvib", Operands().pid(v).word(0), "array bounds fault|\r\n0 < 1\r\n"},
        {"_subvib", Operands().pid(v).word(11), "array bounds fault|\r\n11 > 10\r\n"},
        {"_subvassib", Operands().pid(v).word(-32768).word(1), "array bounds fault|\r\n-32768 < 1\r\n"},
        {"_subvr", Operands().pid(r).word(5), "array bounds fault|\r\n5 > 4\r\n"},
        {"_subvassr", Operands().pid(r).word(5).real(1), "array bounds fault|\r\n5 > 4\r\n"},
        {"_subvp", Operands().pid(p).word(-1), "array bounds fault|\r\n-1 < 0\r\n"},
        {"_subvassp", Operands().pid(p).word(3).pid(store::Pid{}), "array bounds fault|\r\n3 > 2\r\n"},
    };
    // The detail line names the bound that was crossed: the lower one after "<", the upper one
    // after ">". The indices are mostly one step outside, plus -32768, the lowest an index word
    // can hold.
    for (const Case& c : cases) EXPECT_EQ(fault(c.name, c.operands), c.expected) << c.name;
}

TEST_F(VectorProceduresTest, WideAccessToANarrowVectorStaysInsideTheObject) {
    // A pointer access to an integer vector would reach past its end.
    const store::Pid v = ints(1, 3, 0);
    // Index 3 is within the vector's own bounds 1..3, so the ordinary check lets it through. Read
    // as a pointer it would start at 16 + 2 x 16 = 48 in an object of 4 + 3 x 2 = 10 bytes. The
    // limit shown is one below the index asked for, not the vector's upper bound.
    EXPECT_EQ(fault("_subvp", Operands().pid(v).word(3)), "array bounds fault|\r\n3 > 2\r\n");
    EXPECT_EQ(fault("_subvassp", Operands().pid(v).word(1).pid(store::Pid{})),
              "array bounds fault|\r\n1 > 0\r\n");
}

TEST_F(VectorProceduresTest, SubvassrKeepsTheWholeDouble) {
    call("_iliffereal", Operands().word(1).word(4).real(0.25).word(16).word(1));
    const store::Pid v = registered();
    // None of these survives a pass through single precision: 0.1 and -1/3 need the full fraction,
    // 1e300 is beyond its range and 4.9e-324, the smallest positive double, would become zero.
    for (const double value : {0.1, -1.0 / 3.0, 1e300, 4.9e-324}) {
        ASSERT_EQ(call("_subvassr", Operands().pid(v).word(2).real(value)), "");
        ASSERT_EQ(call("_subvr", Operands().pid(v).word(2)), "");
        double got;
        // The real occupies the upper 8 of the 16 bytes that held the vector's PID, offsets 12 to
        // 19.
        std::memcpy(&got, block(12, 8).data(), 8);
        EXPECT_EQ(got, value);
    }
    // The other elements are untouched.
    ASSERT_EQ(call("_subvr", Operands().pid(v).word(1)), "");
    double got;
    std::memcpy(&got, block(12, 8).data(), 8);
    EXPECT_EQ(got, 0.25);
}

TEST_F(VectorProceduresTest, SubvpAndSubvasspMovePids) {
    const store::Pid a = some_pid(1);
    call("_iliffepntr", Operands().word(1).word(2).pid(store::Pid{}).word(16).word(1));
    const store::Pid v = registered();
    ASSERT_EQ(call("_subvassp", Operands().pid(v).word(2).pid(a)), "");
    ASSERT_EQ(call("_subvp", Operands().pid(v).word(2)), "");
    // A pointer result is as large as the vector operand and takes its place entirely, so the
    // caller's copy of the vector's PID is gone from the block.
    EXPECT_EQ(block_pid(4), a);
    EXPECT_EQ(context.name(), "SUBVP");
    // Element 1 still holds the nil it was filled with, so the write to element 2 did not spill
    // into its neighbour.
    ASSERT_EQ(call("_subvp", Operands().pid(v).word(1)), "");
    EXPECT_TRUE(block_pid(4).nil());
}

// A string has a vector's layout with one-byte elements and lower bound 1, so its upper bound is 1
// + 12 - 1 = 12, its number of characters.
TEST_F(VectorProceduresTest, UpbopOfAStringIsItsLength) {
    EXPECT_EQ(call("_upbop", Operands().pid(string(1, "hello, world"))), "");
    EXPECT_EQ(ax(), 12);
    EXPECT_EQ(call("_lwbop", Operands().pid(string(1, "hello, world"))), "");
    EXPECT_EQ(ax(), 1);
}

TEST_F(VectorProceduresTest, APointerFillOnlyInTheBlockSurvivesACollectionDuringTheCall) {
    // A large unreferenced object, and memory so short that the new vector
    // fits only once the collector has freed it.
    make(0, 20000);
    const store::Pid target = make(1, 8);
    // The cap counts 16-byte paragraphs, so the 0100h added last is 4096 bytes. The vector needs
    // 16 + 400 x 16 = 6416, more than that margin.
    arena.cap = uint32_t(arena.limit() - 0x2000 - arena.largest()) + 0x0100;
    ASSERT_EQ(call("_iliffepntr", Operands().word(1).word(400).pid(target).word(16).word(1)), "");
    // Without this check the test could pass with no collection at all, and would then say nothing
    // about the fill. The cell still holds the dead object's PID, which is what makes the question
    // possible.
    EXPECT_FALSE(resident(pid(cell(0)))) << "the collection ran";
    EXPECT_TRUE(resident(target));
    EXPECT_TRUE(resident(registered()));
}

TEST_F(VectorProceduresTest, NoPidRegisterBeforeAProgramRegisters) {
    // The fixture's constructor has already registered its own program, so a second one is needed
    // whose cells were never recorded. The services are otherwise the same, and the error comes
    // when the register is asked for, not when they are put together.
    control::Program unregistered{machine->memory()};
    ValueServices before{*machine, heap, strings, blocks, context, unregistered, fatal, streams.out};
    EXPECT_EQ(ended([&] { before.pid_register(); }), "no PID register: program not registered");
}

}  // namespace
}  // namespace values::testing
