// Scopes, declarations and statements of the checker.
#include "compiler/checker.h"

#include <algorithm>
#include <map>

#include "compiler/type_rules.h"

namespace compiler {

namespace {
// Checks a program in two passes over its tree. The first registers the classes and procedures, so
// that a body may use one declared further down; the second walks the statements in file order and
// writes symbols and types into the nodes. Names live in one flat table, and an undo log restores
// hidden bindings when a scope closes. The statement checks hand reachability upwards as a bool,
// which in the end decides whether a procedure with a result can run off its end. The open loops,
// the current procedure and the block depth are shared state that tells nested statements where
// they stand.
constexpr int kMaxCells = 127;          // a descriptor's counts are signed bytes
constexpr int kMaxStructure = 30000;    // the object heap's largest object
// The 16-byte descriptor spends 4 bytes on three counts and the name's length, which leaves 12 for
// the name itself.
constexpr size_t kDescriptorName = 12;

// One takes the singular and every other count the plural: 1 gives "1 field", 0 gives "0 fields".
std::string plural(size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}
}  // namespace

Checker::Checker(Program& program, Types& types, Arena& arena, Diagnostics& diagnostics)
    : program_(program), types_(types), arena_(arena), diagnostics_(diagnostics) {}

// The order matters: the built-ins must enter at depth 0, before the file's scope opens, so that
// the file may hide them, and signatures must be resolved before any body that calls them is
// checked. Call it once per Checker, since the result is moved out and the file's scope stays
// open.
CheckedProgram Checker::check() {
    declare_builtins();
    push_scope();  // the file: procedures, classes and top-level names
    declare_classes_and_procs();
    check_block(program_.statements);
    return std::move(out_);
}

// ---- scopes --------------------------------------------------------------

void Checker::pop_scope() {
    // The mark is the undo log's length when the scope opened, so the entries above it are exactly
    // the names this scope declared.
    const size_t mark = marks_.back();
    marks_.pop_back();
    while (undo_.size() > mark) {
        const Undo& u = undo_.back();
        // A name that hid an outer one gets the outer binding back together with its old depth;
        // declare needs that depth to recognise a repeat in the outer block.
        if (u.had_previous) names_[u.name] = u.previous;
        else names_.erase(u.name);
        undo_.pop_back();
    }
    --depth_;
}

// Binds the name in the current scope and logs how to reverse it. On a repeat in the same block
// the earlier binding stays and nothing is logged. The table and the log hold views of the name,
// not copies, so the text behind it must outlive them.
void Checker::declare(Symbol* symbol) {
    auto it = names_.find(symbol->name);
    if (it != names_.end()) {
        // Bindings of closed scopes are already gone, so an equal depth means the same block. An
        // `x` at depth 1 and another at depth 2 is hiding, which is allowed; two at depth 2 is the
        // error.
        if (it->second.depth == depth_ && depth_ > 0) {
            const Symbol* old = it->second.symbol;
            error(symbol->at, "expected a name not yet declared in this block, found " + quoted(symbol->name) +
                                  ", declared on line " + std::to_string(old->at.line));
            return;
        }
        // The log entry must copy the old binding before the next line overwrites it.
        undo_.push_back({symbol->name, it->second, true});
        it->second = {symbol, depth_};
    } else {
        undo_.push_back({symbol->name, {}, false});
        names_.emplace(symbol->name, Binding{symbol, depth_});
    }
}

// The table holds just the innermost binding of a name, so one lookup is enough and no walk
// through outer scopes is needed. An unknown name gives null, and the caller reports it.
Symbol* Checker::lookup(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second.symbol;
}

// ---- declarations ----------------------------------------------------------

void Checker::declare_builtins() {
    for (const BuiltinName& b : builtin_names()) {
        auto* s = arena_.make<Symbol>();
        s->kind = SymbolKind::Builtin;
        s->name = b.name;
        s->builtin = b.builtin;
        // Entered directly and not through declare: the built-ins belong to no scope, so they need
        // no undo entry. Depth 0 lies below the file's depth of 1, so a declaration in the file
        // hides one without an error.
        names_.emplace(b.name, Binding{s, 0});
    }
}

// Works in stages that depend on each other: register every class, lay out the fields, compare the
// finished descriptors, then resolve the procedures' signatures. Just the file's direct statements
// are scanned, so a class or procedure nested in a block gets no symbol here.
void Checker::declare_classes_and_procs() {
    // Classes first, so any signature or field may name any class.
    std::vector<std::pair<ClassStmt*, ClassInfo*>> classes;
    for (Stmt* s : program_.statements) {
        if (s->kind != StmtKind::Class) continue;
        auto* c = as<ClassStmt>(s);
        auto* info = arena_.make<ClassInfo>();
        info->name = c->name;
        info->at = c->name_at;
        // The index must equal the position in out_.classes, because the code generator picks a
        // class's descriptor label by it. It is therefore read just before the class is appended.
        info->index = uint32_t(out_.classes.size());
        info->type = types_.class_type(info);
        auto* sym = arena_.make<Symbol>();
        sym->kind = SymbolKind::Class;
        sym->name = c->name;
        sym->at = c->name_at;
        sym->type = info->type;
        sym->cls = info;
        c->symbol = sym;
        declare(sym);
        // A second class of the same name was already reported by declare. It keeps its own symbol
        // but is neither laid out nor passed on, so the index it took goes to the next class.
        if (!classes_.emplace(c->name, info).second) continue;
        out_.classes.push_back(info);
        classes.emplace_back(c, info);
    }
    // Layout waits until all classes are registered, so a field may have the type of its own class
    // or of a later one.
    for (auto& [decl, info] : classes) lay_out_class(decl, info);

    // Two classes with equal descriptors would be one class to the run-time system.
    std::map<std::array<uint8_t, 16>, const ClassInfo*> seen;
    for (const ClassInfo* c : out_.classes) {
        // For example, CustomerRecordA and CustomerRecordB both store the length 12 and
        // "CustomerReco", so with equal field counts their descriptors match. Shorter names differ
        // in the stored length or in the characters.
        auto [it, fresh] = seen.emplace(c->descriptor, c);
        if (!fresh)
            error(c->at, "expected classes the run-time system can tell apart, found " + quoted(c->name) +
                             " with the same class descriptor as " + quoted(it->second->name) + " (line " +
                             std::to_string(it->second->at.line) +
                             "): the same first 12 characters of the name and the same field sizes");
    }

    for (Stmt* s : program_.statements) {
        if (s->kind != StmtKind::Proc) continue;
        auto* p = as<ProcStmt>(s);
        auto* info = arena_.make<ProcInfo>();
        info->decl = p;
        info->index = uint32_t(out_.procs.size());
        auto* sym = arena_.make<Symbol>();
        sym->kind = SymbolKind::Procedure;
        sym->name = p->name;
        sym->at = p->name_at;
        sym->proc = info;
        p->symbol = sym;
        // Appended before declare, so a procedure whose name is already taken stays in the list;
        // its body is still checked through its own symbol.
        out_.procs.push_back(info);
        declare(sym);
        resolve_signature(p, info);
    }
}

// Counts the fields by size first, because where the smaller groups start depends on how many
// larger fields there are, and then gives out the offsets. The result is the field table and the
// descriptor that the code generator emits as bytes.
void Checker::lay_out_class(ClassStmt* decl, ClassInfo* info) {
    std::vector<FieldInfo> fields;
    int pids = 0, reals = 0, words = 0;
    for (const FieldDecl& f : decl->fields) {
        for (const FieldInfo& other : fields)
            if (other.name == f.name)
                error(f.at, "expected each field once in class " + quoted(decl->name) + ", found " + quoted(f.name) +
                                " again");
        FieldInfo fi;
        fi.name = f.name;
        fi.at = f.at;
        fi.type = resolve(f.type);
        if (held_as_pid(types_, fi.type)) ++pids;
        else if (types_.kind(fi.type) == TypeKind::Real) ++reals;
        else ++words;
        fields.push_back(fi);
    }
    // Cells: the descriptor's copy and the PID fields (16 bytes each), then
    // the reals (8), then ints, bools and files (4), each group in the
    // order declared.
    const int cells16 = 1 + pids;
    // With two PID fields, no reals and three ints, cells16 is 3: the PIDs go to 16 and 32, the
    // ints to 48, 52 and 56, and the object takes 60 bytes. Larger cells come first, so no padding
    // is needed between the groups.
    int next16 = 16, next8 = 16 * cells16, next4 = 16 * cells16 + 8 * reals;
    for (FieldInfo& f : fields) {
        if (held_as_pid(types_, f.type)) { f.offset = uint16_t(next16); next16 += 16; }
        else if (types_.kind(f.type) == TypeKind::Real) { f.offset = uint16_t(next8); next8 += 8; }
        else { f.offset = uint16_t(next4); next4 += 4; }
    }
    // The descriptor's own copy uses one of the 127 16-byte cells, which is why the message allows
    // 126 object fields. Counts past the limit would not fit the signed bytes written below.
    if (cells16 > kMaxCells || reals > kMaxCells || words > kMaxCells ||
        16 * cells16 + 8 * reals + 4 * words > kMaxStructure)
        error(decl->name_at, "expected a class of at most 126 object fields, 127 of each other size and "
                             "30000 bytes, found " + plural(fields.size(), "field") + " in " + quoted(decl->name));
    info->fields = arena_.copy(fields);
    auto& d = info->descriptor;
    d[0] = uint8_t(cells16);
    d[1] = uint8_t(reals);
    d[2] = uint8_t(words);
    // The copy is cut at 12 characters and the length stored is that of the cut name, so a
    // 15-character name records 12.
    const size_t n = std::min(decl->name.size(), kDescriptorName);
    d[3] = uint8_t(n);
    std::copy_n(decl->name.begin(), n, d.begin() + 4);
}

// Runs before any body is checked, so calls to later procedures and recursive calls find the
// parameter and result types ready. A procedure without a declared result gets kVoid.
void Checker::resolve_signature(ProcStmt* decl, ProcInfo* info) {
    std::vector<TypeId> params;
    // A repeated parameter is reported when the body's scope is made.
    for (const Param& p : decl->params) params.push_back(resolve(p.type));
    info->params = arena_.copy(params);
    info->result = decl->result ? resolve(decl->result) : types::kVoid;
}

// Turns written type syntax into a type id. Each failure is reported where it is found and gives
// kError, which a surrounding vector passes on without a second message.
TypeId Checker::resolve(const TypeSyntax* t) {
    switch (t->kind) {
    case TypeSyntax::Vector: {
        const TypeId e = resolve(t->element);
        return e == types::kError ? types::kError : types_.vector_of(e);
    }
    case TypeSyntax::Table:
        error(t->at, "tables are not supported yet");
        return types::kError;
    case TypeSyntax::Named: break;
    }
    const std::string_view n = t->name;
    if (n == "int") return types::kInt;
    if (n == "bool") return types::kBool;
    if (n == "string") return types::kString;
    if (n == "file") return types::kFile;
    if (n == "ref") return types::kRef;
    if (n == "real") {
        error(t->at, "real arithmetic is not supported yet");
        return types::kError;
    }
    if (n == "image") {
        error(t->at, "images are not supported yet");
        return types::kError;
    }
    // Types are looked up among the classes and not in the scoped names, so a local variable
    // called like a class does not hide the class in a type.
    auto it = classes_.find(n);
    if (it != classes_.end()) return it->second->type;
    error(t->at, "expected a type, found the unknown name " + quoted(n));
    return types::kError;
}

Symbol* Checker::new_variable(std::string_view name, Position at, TypeId type, bool assignable) {
    auto* s = arena_.make<Symbol>();
    s->kind = SymbolKind::Variable;
    s->name = name;
    s->at = at;
    s->type = type;
    s->assignable = assignable;
    return s;
}

// ---- statements --------------------------------------------------------

bool Checker::check_block(Block block) {
    ++block_depth_;
    bool reachable = true;
    for (Stmt* s : block) {
        // Once the diagnostics are full the remaining statements are skipped, and the depth is
        // still restored below.
        if (diagnostics_.full()) break;
        if (!check_statement(s)) reachable = false;
    }
    --block_depth_;
    return reachable;
}

bool Checker::check_statement(Stmt* s) {
    // Both tests are needed in principle: the depth rules out blocks of the main program, and
    // proc_ rules out anything inside a procedure.
    const bool file_level = block_depth_ == 1 && !proc_;
    switch (s->kind) {
    case StmtKind::Var: return check_var(as<VarStmt>(s));
    case StmtKind::Assign: check_assign(as<AssignStmt>(s)); return true;
    case StmtKind::Call: check_call(as<CallStmt>(s)->call, types::kVoid); return true;
    case StmtKind::If: return check_if(as<IfStmt>(s));
    case StmtKind::While: {
        auto* w = as<WhileStmt>(s);
        check_condition(w->condition, "the `while` condition");
        bool has_break = false;
        check_loop_body(w->body, s, &has_break);
        // Just the literal `true` counts as endless. `while true` without a `break` never reaches
        // the next statement, so a procedure may end with it; a `let` holding true is a name here
        // and does not count.
        const bool forever = w->condition->kind == ExprKind::Bool && as<BoolLit>(w->condition)->value;
        return !forever || has_break;
    }
    case StmtKind::Repeat: {
        auto* r = as<RepeatStmt>(s);
        // The scope and the loop entry are opened here instead of through check_loop_body, which
        // would close the scope before the condition could see the body's names.
        push_scope();
        loops_.push_back({s, false});
        check_block(r->body);
        // The condition sees the body's names, as it stands inside the loop.
        check_condition(r->condition, "the `until` condition");
        const bool has_break = loops_.back().has_break;
        loops_.pop_back();
        pop_scope();
        const bool forever = r->condition->kind == ExprKind::Bool && !as<BoolLit>(r->condition)->value;
        return !forever || has_break;
    }
    case StmtKind::ForRange: {
        auto* f = as<ForRangeStmt>(s);
        // The bounds and the step are checked before the loop's variable is declared, so a
        // variable used there is the outer one of that name.
        expect_type(f->from, types::kInt, "the first value of the `for` loop");
        expect_type(f->to, types::kInt, "the last value of the `for` loop");
        if (f->step) expect_type(f->step, types::kInt, "the step of the `for` loop");
        f->symbol = check_loop_with_variable(s, f->var, f->var_at, types::kInt, f->body);
        return true;
    }
    case StmtKind::ForIn: {
        auto* f = as<ForInStmt>(s);
        const TypeId t = check_value(f->sequence);
        // Stays kError when the sequence has no elements, so the body is still checked after the
        // error. A string yields strings, one for each step.
        TypeId element = types::kError;
        if (types_.kind(t) == TypeKind::Vector) element = types_.element(t);
        else if (t == types::kString) element = types::kString;
        else if (t != types::kError)
            error(f->sequence->at, "expected a vector or a string after `in`, found " + name(t));
        f->symbol = check_loop_with_variable(s, f->var, f->var_at, element, f->body);
        return true;
    }
    case StmtKind::Case: return check_case(as<CaseStmt>(s));
    case StmtKind::Break:
    case StmtKind::Continue:
        if (loops_.empty())
            error(s->at, std::string("expected `") + (s->kind == StmtKind::Break ? "break" : "continue") +
                             "` inside a loop, found it outside any loop");
        else if (s->kind == StmtKind::Break)
            loops_.back().has_break = true;
        return false;
    case StmtKind::Return: check_return(as<ReturnStmt>(s)); return false;
    case StmtKind::Abort: return false;
    case StmtKind::Write: check_write(as<WriteStmt>(s)); return true;
    case StmtKind::Delete: error(s->at, "tables are not supported yet (`delete` removes a table's key)"); return true;
    case StmtKind::Proc:
        // This guard also protects check_proc, which reads the symbol that was set for top-level
        // procedures alone.
        if (!file_level) error(s->at, "expected procedures at the top level of the file, found one inside a block");
        else check_proc(as<ProcStmt>(s));
        return true;
    case StmtKind::Class:
        if (!file_level) error(s->at, "expected classes at the top level of the file, found one inside a block");
        return true;
    }
    return true;
}

// The initial value is checked before the name is declared, so in `let x = x` the right side means
// an outer x. Without a written type, the variable takes the type of its value.
bool Checker::check_var(VarStmt* s) {
    TypeId t;
    if (s->declared) {
        t = resolve(s->declared);
        expect_type(s->init, t, "the initial value of " + quoted(s->name));
    } else {
        t = check_value(s->init);
        if (t == types::kNil) {
            t = types::kRef;  // an untyped nil holds any structure
            give_nil_type(s->init, t);
        }
    }
    s->symbol = new_variable(s->name, s->at, t, !s->is_let);
    if (s->is_let) {
        const ExprKind k = s->init->kind;
        // Remembers the literal behind a `let`, so that check_case can accept the name as a label.
        // Any other initial value leaves the name without a constant.
        if (k == ExprKind::Int || k == ExprKind::String || k == ExprKind::Bool) s->symbol->constant = s->init;
    }
    declare(s->symbol);
    return true;
}

// Finds the type the target can take and then holds the value to it. After a bad target that type
// stays kError, and the value is still checked.
void Checker::check_assign(AssignStmt* s) {
    Expr* target = s->target;
    TypeId want = types::kError;
    switch (target->kind) {
    case ExprKind::Name: {
        auto* n = as<NameExpr>(target);
        Symbol* sym = lookup(n->name);
        // Names used as targets are resolved here and not by the general name check, so the symbol
        // and the type must be stored in the node by hand.
        n->symbol = sym;
        if (!sym) {
            error(n->at, "expected a variable to assign, found the unknown name " + quoted(n->name));
        } else if (sym->kind != SymbolKind::Variable) {
            error(n->at, "expected a variable to assign, found " +
                             std::string(sym->kind == SymbolKind::Class ? "the class " : "the procedure ") +
                             quoted(n->name));
        } else if (!sym->assignable) {
            error(n->at, "expected a variable to assign, found " + quoted(n->name) +
                             (sym->loop_variable ? ", the loop's variable, which only the loop changes"
                                                 : ", a `let`, which is never assigned again"));
        } else {
            want = sym->type;
        }
        n->type = want;
        break;
    }
    case ExprKind::Index: {
        auto* ix = as<IndexExpr>(target);
        const TypeId base = check_value(ix->base);
        expect_type(ix->index, types::kInt, "the index");
        if (types_.kind(base) == TypeKind::Vector) want = types_.element(base);
        else if (base == types::kString)
            error(ix->at, "expected a vector element to assign, found a character of a string (strings never change)");
        else if (types_.kind(base) == TypeKind::Table) error(ix->at, "tables are not supported yet");
        else if (base != types::kError)
            error(ix->at, "expected a vector before `[`, found " + name(base));
        ix->type = want;
        break;
    }
    case ExprKind::Field:
        want = check_field(as<FieldExpr>(target));
        target->type = want;
        break;
    default: break;
    }
    expect_type(s->value, want, "the assigned value");
}

void Checker::check_condition(Expr* e, std::string_view what) {
    expect_type(e, types::kBool, std::string(what));
}

// The end is reachable if any arm's end is, or if there is no `else`, because then all the
// conditions may fail. An `if` whose arms and `else` all return cannot be passed.
bool Checker::check_if(IfStmt* s) {
    bool reachable = false;
    for (IfArm& arm : s->arms) {
        check_condition(arm.condition, "the condition");
        if (check_scoped(arm.body)) reachable = true;
    }
    if (s->has_else) {
        if (check_scoped(s->otherwise)) reachable = true;
    } else {
        reachable = true;
    }
    return reachable;
}

Symbol* Checker::check_loop_with_variable(const Stmt* loop, std::string_view var, Position at, TypeId type,
                                          Block body) {
    // The variable's scope encloses the body's own, so the body may declare the same name again
    // and hide it without an error. The returned symbol goes into the loop's node.
    push_scope();
    Symbol* symbol = new_variable(var, at, type, false);
    symbol->loop_variable = true;
    declare(symbol);
    bool has_break;
    check_loop_body(body, loop, &has_break);
    pop_scope();
    return symbol;
}

bool Checker::check_scoped(Block block) {
    push_scope();
    const bool reachable = check_block(block);
    pop_scope();
    return reachable;
}

// The loop entry must be on the stack while the body is checked, because a `break` marks the
// innermost one. The flag is read before the entry is removed.
bool Checker::check_loop_body(Block body, const Stmt* loop, bool* has_break) {
    push_scope();
    loops_.push_back({loop, false});
    const bool r = check_block(body);
    *has_break = loops_.back().has_break;
    loops_.pop_back();
    pop_scope();
    return r;
}

// Checks the body where the procedure stands in the file, using the parameter types resolved
// earlier. The proc_ pointer is set for the whole body, so that `return` knows the expected
// result, and cleared at the end for the main program.
void Checker::check_proc(ProcStmt* s) {
    ProcInfo* info = s->symbol->proc;
    proc_ = info;
    std::vector<Loop> outer_loops;
    // The body starts with no open loops, so a `break` in it cannot attach to a loop outside the
    // procedure.
    outer_loops.swap(loops_);
    push_scope();
    for (size_t i = 0; i < s->params.size(); ++i) {
        Param& p = s->params[i];
        // The new symbol is stored in the declaration, where the code generator later gives it its
        // place in the frame.
        p.symbol = new_variable(p.name, p.at, info->params[i], true);
        declare(p.symbol);
    }
    // The body's own names share the parameters' scope: none may repeat a parameter.
    const bool reachable = check_block(s->body);
    pop_scope();
    if (reachable && info->result != types::kVoid)
        error(s->end_at, "expected `return` with a value of type " + name(info->result) + " before the end of " +
                             quoted(s->name) + ", found its `end`");
    loops_.swap(outer_loops);
    proc_ = nullptr;
}

bool Checker::check_case(CaseStmt* s) {
    const TypeId t = check_value(s->subject);
    if (t != types::kInt && t != types::kString && t != types::kError)
        error(s->subject->at, "expected an int or a string after `case`, found " + name(t));
    std::vector<std::pair<Expr*, Position>> seen;
    // Without an `else`, a subject that matches no label falls through to the end. With one, the
    // end is reachable just through an arm or the `else`.
    bool reachable = !s->has_else;
    for (CaseArm& arm : s->arms) {
        for (Expr*& label : arm.labels) {
            Expr* value = label;
            if (value->kind == ExprKind::Name) {
                const Symbol* sym = lookup(as<NameExpr>(value)->name);
                // A label that names a constant `let` stands for its literal. That node is shared
                // with the declaration and with other labels using the name, so a change to it
                // shows in all of them.
                if (sym && sym->kind == SymbolKind::Variable && sym->constant)
                    value = const_cast<Expr*>(sym->constant);
            }
            const bool constant = value->kind == ExprKind::Int || value->kind == ExprKind::String;
            if (!constant) {
                error(label->at, "expected a constant label (a number, a string or a let of one), found an expression");
                continue;
            }
            expect_type(value, t, "the label");
            for (auto& [other, at] : seen) {
                // The kinds are compared first, because the casts to an int or a string literal
                // are valid just for nodes of that kind.
                const bool same = other->kind == value->kind &&
                                  (value->kind == ExprKind::Int ? as<IntLit>(other)->value == as<IntLit>(value)->value
                                                                : as<StringLit>(other)->value == as<StringLit>(value)->value);
                if (same) {
                    error(label->at, "expected each label once in a `case`, found this one again (first on line " +
                                         std::to_string(at.line) + ")");
                    break;
                }
            }
            // The label's position is kept and not the literal's, which for a `let` would point at
            // its declaration. With `let two = 2`, the labels `two` and `2` clash, and the error
            // names the line of the label `two`.
            seen.emplace_back(value, label->at);
            // The tree now holds the literal itself, so later passes need not look up the
            // constant.
            label = value;
        }
        if (check_scoped(arm.body)) reachable = true;
    }
    if (s->has_else) {
        if (check_scoped(s->otherwise)) reachable = true;
    }
    return reachable;
}

// The width and the count of spaces are checked before a value of error type is skipped, so
// mistakes in them are reported as well.
void Checker::check_write(WriteStmt* s) {
    if (s->file) expect_type(s->file, types::kFile, "the file to write to");
    for (WriteItem& item : s->items) {
        const TypeId t = check_value(item.value);
        const TypeKind k = types_.kind(t);
        if (item.width) expect_type(item.width, types::kInt, "the field width");
        if (item.spaces) expect_type(item.spaces, types::kInt, "the count of spaces");
        if (k == TypeKind::Error) continue;
        if (k == TypeKind::File) {
            error(item.value->at, "expected a value to write, found a file");
        } else if (k == TypeKind::Nil) {
            // A bare `nil` has no type of its own, so it is given `ref`, as in an untyped
            // declaration.
            give_nil_type(item.value, types::kRef);
        } else if (k == TypeKind::Bool) {
            if (item.width && !item.spaces)
                error(item.width->at, "expected `: width : spaces` after a bool (a bool takes a width only "
                                      "with a count of spaces), found a width alone");
        } else if (k != TypeKind::Int && k != TypeKind::Real && item.width) {
            error(item.width->at, "expected no field width after " + name(t) +
                                      " (widths are for ints, reals and bools), found one");
        }
    }
}

// Three cases: the main program and a procedure without a result take no value, while a procedure
// with one needs a value of its type. That the end of the body is not reached without a `return`
// is checked in check_proc.
void Checker::check_return(ReturnStmt* s) {
    if (!proc_) {
        if (s->value) error(s->value->at, "expected `return` alone in the main program (it gives no value), found a value");
        return;
    }
    const ProcStmt* decl = proc_->decl;
    if (proc_->result == types::kVoid) {
        if (s->value) {
            check_value(s->value);
            error(s->value->at, "expected `return` alone in " + quoted(decl->name) +
                                    ", which has no result, found a value");
        }
        return;
    }
    if (!s->value) {
        error(s->at, "expected a value of type " + name(proc_->result) + " after `return`, found " +
                         "the end of the statement");
        return;
    }
    expect_type(s->value, proc_->result, "the result of " + quoted(decl->name));
}

}  // namespace compiler
