// Type checking of the built-in procedures' calls.
#include "compiler/checker.h"
#include "compiler/type_rules.h"

namespace compiler {

// Checks a call of a built-in procedure and gives its result type. Names from part 2 are turned
// away first; for the rest, check_arity tests the number of arguments before one is touched, and
// then each argument is checked against its role. The expected type comes from the call's
// surroundings and matters to vector and persistent alone, whose results depend on it. Where the
// result type is fixed, it is returned even after an error, so the surrounding expression can
// still be checked.
TypeId Checker::check_builtin(CallExpr* e, Builtin b, TypeId expected) {
    // Indexes args directly, so it may run only once check_arity has returned true.
    auto arg = [&](size_t i, TypeId t, std::string_view role) {
        expect_type(e->args[i], t, std::string(role) + " of " + quoted(e->name));
    };
    // The one argument of lwb, upb, length, sub: a vector or a string.
    auto sequence = [&]() -> TypeId {
        const TypeId t = check_value(e->args[0]);
        if (t == types::kString || types_.kind(t) == TypeKind::Vector || t == types::kError) return t;
        error(e->args[0]->at, "expected a vector or a string for " + quoted(e->name) + ", found " + name(t));
        return types::kError;
    };
    // readint(f) and the others: the file may be left out (standard input).
    auto reader = [&](TypeId result) {
        // With no argument the arity is right but args[0] does not exist, hence the second test.
        if (check_arity(e, 0, 1) && e->args.size() == 1) arg(0, types::kFile, "the file");
        return result;
    };

    if (std::string_view missing = builtin_not_yet(b); !missing.empty()) {
        error(e->at, std::string(missing) + " is not supported yet (" + quoted(e->name) + ")");
        // The arguments are still checked, so their nodes get types and their own errors are
        // reported.
        for (Expr* a : e->args) check_expr(a);
        return types::kError;
    }
    switch (b) {
    case Builtin::Lwb:
    case Builtin::Upb:
    case Builtin::Length:
        if (check_arity(e, 1, 1)) sequence();
        return types::kInt;
    case Builtin::Sub: {
        if (!check_arity(e, 3, 3)) return types::kError;
        // The result has the type of the sequence itself: a part of a string is a string, a part
        // of an [int] is an [int].
        const TypeId t = sequence();
        arg(1, types::kInt, "the start");
        arg(2, types::kInt, "the length");
        return t;
    }
    case Builtin::Vector: {
        if (!check_arity(e, 3, 3)) return types::kError;
        arg(0, types::kInt, "the lower bound");
        arg(1, types::kInt, "the upper bound");
        // An expected vector type decides the element type, so a nil fill can take a class from
        // the declaration. kError here means that nothing is known.
        TypeId element = types_.kind(expected) == TypeKind::Vector ? types_.element(expected) : types::kError;
        if (element != types::kError) {
            arg(2, element, "the fill value");
        } else {
            // Without a hint the fill value decides: vector(1, 10, 0) is an [int].
            element = check_value(e->args[2]);
            if (element == types::kNil) {
                // A bare nil names no class, so the elements become ref and the nil node is given
                // the same type.
                element = types::kRef;
                give_nil_type(e->args[2], element);
            }
            if (element == types::kError) return element;
        }
        return types_.vector_of(element);
    }
    case Builtin::Code:
        if (check_arity(e, 1, 1)) arg(0, types::kInt, "the character code");
        return types::kString;
    case Builtin::Decode:
        if (check_arity(e, 1, 1)) arg(0, types::kString, "the string");
        return types::kInt;
    case Builtin::Classname:
        if (check_arity(e, 1, 1)) arg(0, types::kRef, "the structure");
        return types::kString;
    case Builtin::Argc:
        // The result can be ignored: a right call has no arguments left to check, and check_arity
        // has reported a wrong one.
        check_arity(e, 0, 0);
        return types::kInt;
    case Builtin::Argv:
        if (check_arity(e, 1, 1)) arg(0, types::kInt, "the argument's number");
        return types::kString;
    case Builtin::Open:
        if (check_arity(e, 2, 2)) {
            arg(0, types::kString, "the file name");
            arg(1, types::kInt, "the access mode");
        }
        return types::kFile;
    case Builtin::Create:
        if (check_arity(e, 1, 1)) arg(0, types::kString, "the file name");
        return types::kFile;
    case Builtin::Close:
        if (check_arity(e, 1, 1)) arg(0, types::kFile, "the file");
        return types::kVoid;
    case Builtin::Seek:
        if (check_arity(e, 3, 3)) {
            arg(0, types::kFile, "the file");
            arg(1, types::kInt, "the offset");
            arg(2, types::kInt, "the origin");
        }
        return types::kInt;
    case Builtin::ReadInt: return reader(types::kInt);
    case Builtin::ReadQuoted:
    case Builtin::ReadLine:
    case Builtin::ReadChar:
    case Builtin::PeekChar: return reader(types::kString);
    case Builtin::ReadByte: return reader(types::kInt);
    case Builtin::Eoi: return reader(types::kBool);
    case Builtin::ReadRef: return reader(types::kRef);
    case Builtin::Persistent: {
        if (!check_arity(e, 2, 2)) return types::kError;
        arg(0, types::kString, "the file name");
        // The hint passes through to the initial value, so with [int] expected, an initial value
        // of [] is accepted as an [int].
        TypeId t = check_value(e->args[1], expected);
        if (t == types::kNil) {
            t = types::kRef;
            give_nil_type(e->args[1], t);
        }
        // An int, for one, is not an object and is refused. An initial value of type kError has
        // had its message already and gets no second one.
        if (t != types::kError && !held_as_pid(types_, t)) {
            error(e->args[1]->at, "expected an object (a string, vector or structure) for the initial value of " +
                                      quoted(e->name) + ", found " + name(t));
            return types::kError;
        }
        return t;
    }
    // Part 2 values have returned above, so None is the one value that comes here.
    default: break;
    }
    return types::kError;
}

}  // namespace compiler
