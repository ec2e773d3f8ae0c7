// Type checking of expressions.
#include "compiler/checker.h"
#include "compiler/type_rules.h"

namespace compiler {

namespace {

// Finds the type of an expression by walking its tree, and fills in the symbols, classes and
// fields that its names stand for. check_expr picks the method for the node's kind and stores the
// result in the node; those methods check their operands through check_value or expect_type, which
// lead back to check_expr. An expected type travels down as a hint for nil, [] and some calls,
// while fit is what enforces a wanted type. kError travels up to mark a part that has failed, and
// as a hint it means that nothing is expected.
std::string_view op_text(BinaryOp op) {
    switch (op) {
    case BinaryOp::Or: return "or";
    case BinaryOp::And: return "and";
    case BinaryOp::Eq: return "==";
    case BinaryOp::Ne: return "!=";
    case BinaryOp::Lt: return "<";
    case BinaryOp::Le: return "<=";
    case BinaryOp::Gt: return ">";
    case BinaryOp::Ge: return ">=";
    case BinaryOp::Concat: return "++";
    case BinaryOp::Add: return "+";
    case BinaryOp::Sub: return "-";
    case BinaryOp::Mul: return "*";
    case BinaryOp::Div: return "/";
    case BinaryOp::Rem: return "rem";
    }
    return "?";
}

// Tells [] apart, since it has no element type of its own and must take one from its surroundings.
// The kind is tested first because the cast itself checks nothing.
bool is_empty_vector(const Expr* e) {
    return e->kind == ExprKind::Vector && as<VectorExpr>(e)->elements.empty();
}
}  // namespace

// The expected type is only a hint here: an int literal is an int even where a string is expected,
// and the caller must compare. A void call passes without an error, so callers that need a value
// use check_value.
TypeId Checker::check_expr(Expr* e, TypeId expected) {
    TypeId t = types::kError;
    switch (e->kind) {
    case ExprKind::Int: t = types::kInt; break;
    case ExprKind::Real: error(e->at, "real arithmetic is not supported yet"); break;
    case ExprKind::String: t = types::kString; break;
    case ExprKind::Bool: t = types::kBool; break;
    case ExprKind::Nil: {
        // nil takes the expected type at once if that is a class, ref or file. Otherwise it stays
        // kNil, and the caller must settle it through give_nil_type.
        const TypeKind k = types_.kind(expected);
        t = (k == TypeKind::Class || k == TypeKind::Ref || k == TypeKind::File) ? expected : types::kNil;
        break;
    }
    case ExprKind::Name: t = check_name(as<NameExpr>(e)); break;
    case ExprKind::Unary: t = check_unary(as<UnaryExpr>(e)); break;
    case ExprKind::Binary: t = check_binary(as<BinaryExpr>(e), expected); break;
    case ExprKind::Call: t = check_call(as<CallExpr>(e), expected); break;
    case ExprKind::Index: t = check_index(as<IndexExpr>(e)); break;
    case ExprKind::Field: t = check_field(as<FieldExpr>(e)); break;
    case ExprKind::Vector: t = check_vector(as<VectorExpr>(e), expected); break;
    case ExprKind::Is:
    case ExprKind::As: t = check_class_test(as<ClassTestExpr>(e)); break;
    case ExprKind::Table: error(e->at, "tables are not supported yet"); break;
    }
    // The one place where each kind of node gets its type; the later changes are for nil and for
    // void calls used as values.
    e->type = t;
    return t;
}

TypeId Checker::check_value(Expr* e, TypeId expected) {
    const TypeId t = check_expr(e, expected);
    if (t != types::kVoid) return t;
    // The cast relies on kVoid coming from a call alone, as close(f) does.
    error(e->at, "expected a value, found a call of " + quoted(as<CallExpr>(e)->name) + ", which gives none");
    // Replaces the kVoid that check_expr stored, so the node agrees with the returned type.
    e->type = types::kError;
    return types::kError;
}

// Changes a nil literal and leaves other nodes alone, so callers need not test the node's kind.
void Checker::give_nil_type(Expr* e, TypeId t) {
    if (e->kind == ExprKind::Nil) e->type = t;
}

void Checker::expect_type(Expr* e, TypeId want, const std::string& what) {
    fit(e, check_value(e, want), want, what);
}

// Takes a type already found instead of checking the expression again, which would repeat its
// errors. check_vector needs this, as it learns the element type only after checking the elements.
void Checker::fit(Expr* e, TypeId t, TypeId want, const std::string& what) {
    if (!assignable(types_, t, want)) {
        std::string found = name(t);
        // A ref may hold the wanted class, so the message shows the cast that would get it there.
        if (t == types::kRef && types_.kind(want) == TypeKind::Class)
            found += " (write `... as " + name(want) + "` to use a ref as a " + name(want) + ")";
        error(e->at, "expected " + name(want) + " for " + what + ", found " + found);
        return;
    }
    // A nil that was accepted takes the wanted type, so no kNil is left in its node.
    if (t == types::kNil) give_nil_type(e, want);
}

TypeId Checker::check_name(NameExpr* e) {
    Symbol* s = lookup(e->name);
    // Stored before the test, so an unknown name leaves a null symbol.
    e->symbol = s;
    if (!s) {
        error(e->at, "expected a variable, found the unknown name " + quoted(e->name));
        return types::kError;
    }
    switch (s->kind) {
    case SymbolKind::Variable: return s->type;
    case SymbolKind::Procedure:
        error(e->at, "expected a value, found the procedure " + quoted(e->name) + " (call it with `(...)`)");
        break;
    case SymbolKind::Class:
        error(e->at, "expected a value, found the class " + quoted(e->name) + " (make a structure with `" +
                         std::string(e->name) + "(...)`)");
        break;
    case SymbolKind::Builtin:
        error(e->at, "expected a value, found the built-in procedure " + quoted(e->name) + " (call it with `(...)`)");
        break;
    }
    return types::kError;
}

TypeId Checker::check_unary(UnaryExpr* e) {
    const TypeId t = check_value(e->operand);
    // The operand's error has been reported; a second message about the operator would only repeat
    // it.
    if (t == types::kError) return t;
    if (e->op == UnaryOp::Neg) {
        if (t == types::kInt) return t;
        error(e->at, "expected an int after unary `-`, found " + name(t));
    } else {
        if (t == types::kBool) return t;
        error(e->at, "expected a bool after `not`, found " + name(t));
    }
    return types::kError;
}

TypeId Checker::check_binary(BinaryExpr* e, TypeId expected) {
    TypeId l, r;
    // In [] ++ [1, 2] the left side says nothing about its type, so the right side is checked
    // first and gives [int] as the hint for the left. If both sides are empty, the other branch
    // applies and the expected type must decide.
    if (e->op == BinaryOp::Concat && is_empty_vector(e->left) && !is_empty_vector(e->right)) {
        r = check_value(e->right, expected);
        l = check_value(e->left, r);
    } else {
        // A concatenation has the type of its operands, so the expected type holds for them too.
        // For other operators it says nothing about the operands: a comparison gives a bool but
        // may compare strings.
        l = check_value(e->left, e->op == BinaryOp::Concat ? expected : types::kError);
        // The left type is the hint for the right side, so in p == nil the nil takes the class of
        // p straight away.
        r = check_value(e->right, l);
    }
    const std::string op = quoted(op_text(e->op));
    const std::string found = ", found " + name(l) + " and " + name(r);
    const bool error_in = l == types::kError || r == types::kError;
    switch (e->op) {
    case BinaryOp::Or:
    case BinaryOp::And:
        // The result is a bool whatever the operands are, so an enclosing condition can go on
        // being checked.
        if (error_in) return types::kBool;
        if (l != types::kBool || r != types::kBool) error(e->at, "expected two bools for " + op + found);
        return types::kBool;
    case BinaryOp::Eq:
    case BinaryOp::Ne:
        // In nil == p the nil is checked before the type of p is known, so its node is corrected
        // here. The locals l and r keep their values, and the comparison test below still sees
        // kNil.
        if (l == types::kNil && r != types::kNil) give_nil_type(e->left, r);
        if (r == types::kNil && l != types::kNil) give_nil_type(e->right, l);
        if (l == types::kNil && r == types::kNil) {
            // With nil on both sides neither gives a type, so both nodes become ref.
            give_nil_type(e->left, types::kRef);
            give_nil_type(e->right, types::kRef);
        }
        if (!equality_comparable(types_, l, r))
            error(e->at, "expected two values of one type to compare with " + op + found);
        return types::kBool;
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Gt:
    case BinaryOp::Ge:
        if (!ordered(types_, l, r)) error(e->at, "expected two ints or two strings to compare with " + op + found);
        return types::kBool;
    case BinaryOp::Concat:
        if (error_in) return types::kError;
        // Vectors are compared by type id, which works only if equal vector types share one id.
        if ((l == types::kString && r == types::kString) ||
            (types_.kind(l) == TypeKind::Vector && l == r))
            return l;
        error(e->at, "expected two strings or two vectors of one element type for " + op + found);
        return types::kError;
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Rem:
        if (error_in) return types::kError;
        if (l == types::kInt && r == types::kInt) return types::kInt;
        if (e->op == BinaryOp::Add && l == types::kString && r == types::kString)
            error(e->at, "expected two ints for `+`, found two strings (join strings with `++`)");
        else
            error(e->at, "expected two ints for " + op + found);
        return types::kError;
    }
    return types::kError;
}

// On a wrong count it checks the arguments itself, so a caller that gets false must not check them
// again or their errors appear twice. For sub(s, 1), least and most are 3 and n is 2, which reads
// as expected 3 arguments, found 2.
bool Checker::check_arity(CallExpr* e, size_t least, size_t most) {
    const size_t n = e->args.size();
    if (n >= least && n <= most) return true;
    std::string takes = least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most);
    error(e->at, "expected " + takes + (most == 1 ? " argument" : " arguments") + " for " + quoted(e->name) +
                     ", found " + std::to_string(n));
    for (Expr* a : e->args) check_expr(a);
    return false;
}

TypeId Checker::check_call(CallExpr* e, TypeId expected) {
    Symbol* s = lookup(e->name);
    // Stored even when null, like the symbol of a name.
    e->callee = s;
    if (!s) {
        error(e->at, "expected a procedure, found the unknown name " + quoted(e->name));
        for (Expr* a : e->args) check_expr(a);
        return types::kError;
    }
    switch (s->kind) {
    case SymbolKind::Variable:
        error(e->at, "expected a procedure, found the variable " + quoted(e->name));
        for (Expr* a : e->args) check_expr(a);
        return types::kError;
    case SymbolKind::Procedure: {
        const ProcInfo* p = s->proc;
        // The result type is known in spite of the wrong count, so the surrounding expression is
        // checked as if the call were right.
        if (!check_arity(e, p->params.size(), p->params.size())) return p->result;
        // The types in params and the names in decl->params are read with the same index, so both
        // lists must keep the same order and length.
        for (size_t i = 0; i < e->args.size(); ++i)
            expect_type(e->args[i], p->params[i],
                        "argument " + std::to_string(i + 1) + " (" + std::string(p->decl->params[i].name) + ") of " +
                            quoted(e->name));
        return p->result;
    }
    case SymbolKind::Class: {
        const ClassInfo* c = s->cls;
        // A constructor takes one argument for each field, in the order of the field list; none
        // can be left out.
        if (!check_arity(e, c->fields.size(), c->fields.size())) return c->type;
        for (size_t i = 0; i < e->args.size(); ++i)
            expect_type(e->args[i], c->fields[i].type,
                        "field " + quoted(c->fields[i].name) + " of " + quoted(c->name));
        return c->type;
    }
    case SymbolKind::Builtin: return check_builtin(e, s->builtin, expected);
    }
    return types::kError;
}

TypeId Checker::check_index(IndexExpr* e) {
    const TypeId base = check_value(e->base);
    // Checked before the base is judged, so mistakes in both are reported in one run.
    expect_type(e->index, types::kInt, "the index");
    if (base == types::kError) return base;
    if (types_.kind(base) == TypeKind::Vector) return types_.element(base);
    // Indexing a string gives a string, as the language has no character type here.
    if (base == types::kString) return types::kString;
    if (types_.kind(base) == TypeKind::Table) {
        error(e->at, "tables are not supported yet");
        return types::kError;
    }
    error(e->at, "expected a vector or a string before `[`, found " + name(base));
    return types::kError;
}

TypeId Checker::check_field(FieldExpr* e) {
    const TypeId base = check_value(e->base);
    if (base == types::kError) return base;
    const TypeKind k = types_.kind(base);
    if (k == TypeKind::Class) {
        const ClassInfo* c = types_.class_of(base);
        for (const FieldInfo& f : c->fields) {
            if (f.name == e->name) {
                e->cls = c;
                // Points into the class's own field list, so that list must not move or change
                // while the tree is in use.
                e->field = &f;
                return f.type;
            }
        }
        error(e->at, "expected a field of " + quoted(c->name) + ", found " + quoted(e->name) + ", which it lacks");
        return types::kError;
    }
    if (k == TypeKind::Ref) {
        // On a ref, the one class that declares the field tells its type.
        const ClassInfo* owner = nullptr;
        const FieldInfo* field = nullptr;
        int owners = 0;
        // Does not stop at the first match, because the count decides. If age is in Person alone,
        // owners is 1 and the field is taken; if Pet has one too, owners is 2 and the program must
        // name the class.
        for (const ClassInfo* c : out_.classes)
            for (const FieldInfo& f : c->fields)
                if (f.name == e->name) {
                    owner = c;
                    field = &f;
                    ++owners;
                }
        if (owners == 1) {
            e->cls = owner;
            e->field = field;
            return field->type;
        }
        error(e->at, owners == 0 ? "expected a field of some class, found " + quoted(e->name) + ", which no class has"
                                 : "expected a field that one class alone declares, found " + quoted(e->name) +
                                       " in several classes (write `(p as C)." + std::string(e->name) + "`)");
        return types::kError;
    }
    error(e->at, "expected a structure before `." + std::string(e->name) + "`, found " + name(base));
    return types::kError;
}

TypeId Checker::check_vector(VectorExpr* e, TypeId expected) {
    const TypeId wanted = types_.kind(expected) == TypeKind::Vector ? types_.element(expected) : types::kError;
    if (e->elements.empty()) {
        // The expected type is already the whole vector type, so [] simply takes it.
        if (wanted != types::kError) return expected;
        error(e->at, "expected a vector whose element type is known here, found `[]` (declare it: "
                     "`var v: [int] = []`)");
        return types::kError;
    }
    std::vector<TypeId> found;
    // The types are kept because the common one may be known only after the last element. An
    // element that is itself [] gets its type from the wanted one.
    for (Expr* x : e->elements) found.push_back(check_value(x, wanted));
    TypeId element = wanted;
    if (element == types::kError) {
        // The elements' common type: nil fits any reference, structures of
        // several classes make a vector of ref.
        for (TypeId t : found) {
            // Neither nil nor a failed element may decide the type. In [nil, Person(...),
            // Pet(...)] the nil is skipped, Person is taken first, and Pet then widens it to ref.
            if (t == types::kNil || t == types::kError) continue;
            if (element == types::kError) element = t;
            else if (t != element && is_reference(types_, t) && is_reference(types_, element)) element = types::kRef;
        }
        if (element == types::kError) element = types::kRef;  // nil alone
    }
    // Second pass: reports the elements that do not fit the chosen type and gives it to each nil
    // among them.
    for (size_t i = 0; i < e->elements.size(); ++i)
        fit(e->elements[i], found[i], element, "element " + std::to_string(i + 1) + " of the vector");
    return types_.vector_of(element);
}

// Reports an unknown name itself, so a caller that gets null adds no message of its own.
const ClassInfo* Checker::find_class(std::string_view name, Position at) {
    auto it = classes_.find(name);
    if (it != classes_.end()) return it->second;
    error(at, "expected a class name, found " + quoted(name));
    return nullptr;
}

TypeId Checker::check_class_test(ClassTestExpr* e) {
    const TypeId t = check_value(e->value);
    const ClassInfo* c = find_class(e->class_name, e->class_at);
    e->cls = c;
    const bool is = e->kind == ExprKind::Is;
    // Neither form gives nil a class, so its node becomes ref.
    if (t == types::kNil) give_nil_type(e->value, types::kRef);
    // An is test gives a bool even for an unknown class, but an as has no type to give without
    // one.
    if (!c) return is ? types::kBool : types::kError;
    if (t != types::kError) {
        const TypeKind k = types_.kind(t);
        // nil is allowed through with classes and refs, since its type here is still kNil.
        if (k != TypeKind::Class && k != TypeKind::Ref && k != TypeKind::Nil)
            error(e->value->at, std::string("expected a structure before `") + (is ? "is" : "as") + "`, found " + name(t));
        else if (k == TypeKind::Class && t != c->type)
            error(e->value->at, "expected a ref or a " + std::string(c->name) + " before `" + (is ? "is" : "as") +
                                    "`, found " + name(t) + ", which is never a " + std::string(c->name));
    }
    // Follows the form, not the value's type, so a bad value still leaves p as C with the class C
    // and its fields can be checked.
    return is ? types::kBool : c->type;
}

}  // namespace compiler
