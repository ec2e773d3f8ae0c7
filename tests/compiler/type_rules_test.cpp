// What fits where: assignment, comparison and representation of each type.
#include <gtest/gtest.h>

#include "compiler/symbols.h"
#include "compiler/type_rules.h"
#include "compiler/types.h"

namespace compiler {
namespace {

// Checks the type rules on a small set of types that the constructor builds once for each test:
// two unrelated classes, vectors of ints and strings, and a vector of Cat. Types hands out
// TypeIds, and the free functions assignable, equality_comparable, ordered, held_as_pid and
// element_size take that same Types object with the ids to judge, so ids and object must belong
// together.
class TypeRules : public ::testing::Test {
protected:
    TypeRules() {
        cat_info.name = "Cat";
        dog_info.name = "Dog";
        cat = types.class_type(&cat_info);
        dog = types.class_type(&dog_info);
        ints = types.vector_of(types::kInt);
        strings = types.vector_of(types::kString);
        cats = types.vector_of(cat);
    }
    Types types;
    ClassInfo cat_info, dog_info;
    TypeId cat, dog, ints, strings, cats;
};

// Asking twice for the same vector or table type must give the same id, so types can be compared
// by id alone. This holds for nested types too.
TEST_F(TypeRules, VectorAndTableTypesAreInterned) {
    EXPECT_EQ(types.vector_of(types::kInt), ints);
    EXPECT_NE(types.vector_of(types::kBool), ints);
    EXPECT_EQ(types.vector_of(ints), types.vector_of(ints));
    EXPECT_EQ(types.table_of(cat), types.table_of(cat));
    // cats is already a vector of Cat, so one more level gives two pairs of brackets.
    EXPECT_EQ(types.name(types.vector_of(cats)), "[[Cat]]");
    EXPECT_EQ(types.name(types.table_of(strings)), "table of [string]");
}

// The rule has a direction: int widens to real and a class fits kRef, but neither goes back.
// Vectors do not follow their elements: cat fits kRef, yet a vector of cat does not fit a vector
// of kRef. kError is accepted on either side.
TEST_F(TypeRules, Assignable) {
    using namespace types;
    struct Case {
        TypeId from, to;
        bool ok;
    } cases[] = {
        {kInt, kInt, true},      {kInt, kBool, false},   {kBool, kInt, false},
        {kInt, kReal, true},     {kReal, kInt, false},   {kString, kString, true},
        {kNil, cat, true},       {kNil, kRef, true},     {kNil, kFile, true},
        {kNil, kString, false},  {kNil, ints, false},    {cat, kRef, true},
        {kRef, cat, false},      {cat, dog, false},      {ints, ints, true},
        {cats, types.vector_of(kRef), false},            {kError, kInt, true},
        {kString, kError, true}, {kVoid, kInt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assignable(types, c.from, c.to), c.ok) << types.name(c.from) << " -> " << types.name(c.to);
}

TEST_F(TypeRules, Comparable) {
    using namespace types;
    struct Case {
        TypeId a, b;
        bool equal, order;
    } cases[] = {
        {kInt, kInt, true, true},        {kString, kString, true, true}, {kBool, kBool, true, false},
        {kInt, kBool, false, false},     {cat, cat, true, false},        {cat, kRef, true, false},
        {kRef, dog, true, false},        {cat, dog, false, false},       {cat, kNil, true, false},
        {kNil, kNil, true, false},       {kFile, kNil, true, false},     {kString, kNil, false, false},
        {ints, ints, true, false},       {ints, strings, false, false},  {kString, kInt, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = types.name(c.a) + " with " + types.name(c.b);
        EXPECT_EQ(equality_comparable(types, c.a, c.b), c.equal) << what;
        // Equality must not depend on operand order, so each pair is tried both ways round;
        // ordering is tried only as listed.
        EXPECT_EQ(equality_comparable(types, c.b, c.a), c.equal) << what;
        EXPECT_EQ(ordered(types, c.a, c.b), c.order) << what;
    }
}

// Size follows the way a value is held: 16 bytes as a PID, 2 for int, bool and file. kFile accepts
// nil in the tests above, yet is not held as a PID.
TEST_F(TypeRules, HowValuesAreHeld) {
    using namespace types;
    for (TypeId t : {kString, kRef, kNil, cat, ints, types.table_of(kInt), kImage}) {
        EXPECT_TRUE(held_as_pid(types, t)) << types.name(t);
        EXPECT_EQ(element_size(types, t), 16) << types.name(t);
    }
    for (TypeId t : {kInt, kBool, kFile}) {
        EXPECT_FALSE(held_as_pid(types, t)) << types.name(t);
        EXPECT_EQ(element_size(types, t), 2) << types.name(t);
    }
    EXPECT_EQ(element_size(types, kReal), 8);
}

}  // namespace
}  // namespace compiler
