// Recursive-descent parsing of Brindle.
#include "compiler/parser.h"

#include "compiler/lexer.h"

namespace compiler {

namespace {
// Tokens that end a block without being part of it. block() stops in front of them and the
// function that opened the construct decides which one it accepts. `of` is among them so that a
// case arm's body ends where the next arm begins.
bool is_terminator(Tok k) {
    return k == Tok::KwEnd || k == Tok::Elif || k == Tok::Else || k == Tok::Until || k == Tok::Of;
}
std::string line_text(Position p) { return std::to_string(p.line); }
}  // namespace

Parser::Parser(const std::vector<Token>& tokens, Arena& arena, Diagnostics& diagnostics)
    : tokens_(tokens), arena_(arena), diagnostics_(diagnostics) {}

// Looking past the end yields the last token, so callers need no bounds check. The list must not
// be empty, and its last token must be Tok::End: next() never moves beyond it, and the parsing
// loops rely on meeting it to stop.
const Token& Parser::peek(size_t ahead) const {
    const size_t i = pos_ + ahead;
    return tokens_[i < tokens_.size() ? i : tokens_.size() - 1];
}

bool Parser::accept(Tok kind) {
    if (!at(kind)) return false;
    next();
    return true;
}

// Compares with the latest reported line only. When the message is dropped here, fail() still
// throws, so the parser recovers the same way whether or not the error was shown.
void Parser::report(Position at, const std::string& message) {
    if (at.line == last_error_line_) return;  // one error a line: the rest would follow from it
    last_error_line_ = at.line;
    diagnostics_.error(at, message);
}

void Parser::fail(const Token& at, const std::string& message) {
    report(at.at, message);
    throw Abort{};
}

// The returned reference points into tokens_, so it stays valid while parsing moves on; callers
// read its text and position several tokens later.
const Token& Parser::expect(Tok kind, std::string_view what) {
    if (!at(kind)) fail(peek(), "expected " + std::string(what) + ", found " + describe(peek()));
    return next();
}

// Stops in front of the line end or a block closer without consuming it, so that after an error in
// `if a then x = ) end` the `end` still closes the `if`. `of` is passed over because in a broken
// line it may belong to a type: in `let t table of int` it must not end the enclosing block.
void Parser::skip_line() {
    while (!at(Tok::End) && !at(Tok::Newline) && !(is_terminator(peek().kind) && !at(Tok::Of))) next();
}

void Parser::skip_newlines() {
    while (at(Tok::Newline)) next();
}

// The end of the input counts as well, so an unclosed block ends there and expect_end() reports
// the missing closer.
bool Parser::at_terminator() const {
    return at(Tok::End) || is_terminator(peek().kind);
}

// ---- statements --------------------------------------------------------

Program Parser::parse() {
    std::vector<Stmt*> top;
    for (;;) {
        skip_newlines();
        if (at(Tok::End) || diagnostics_.full()) break;
        // A closer at the top level has nothing to close. It must be consumed here, since
        // skip_line() would stop in front of it and the loop would meet it again forever.
        if (is_terminator(peek().kind)) {
            report(peek().at, "expected a statement, found " + describe(peek()));
            next();
            continue;
        }
        // end_of_statement() stands inside the try so that stray tokens after a complete statement
        // are skipped too; that statement has already been added and stays in the list.
        try {
            top.push_back(statement());
            end_of_statement();
        } catch (const Abort&) {
            skip_line();
        }
    }
    Program p;
    p.statements = arena_.copy(top);
    // Literals lie in order of first appearance; StringLit::literal is an index into this list.
    p.literals = arena_.copy(literals_);
    return p;
}

// Leaves the closing token for the caller. A syntax error in an inner statement is caught here, so
// the construct around it goes on. Once the diagnostics are full the loop stops at whatever token
// is next; a caller that then misses its closer throws, which unwinds level by level to parse(),
// where the loop ends as well.
Block Parser::block() {
    std::vector<Stmt*> items;
    for (;;) {
        skip_newlines();
        if (at_terminator() || diagnostics_.full()) break;
        try {
            items.push_back(statement());
            end_of_statement();
        } catch (const Abort&) {
            skip_line();
        }
    }
    return arena_.copy(items);
}

void Parser::end_of_statement() {
    if (at(Tok::Newline)) {
        next();
        return;
    }
    // A closer also ends the statement but is not consumed, which lets `while a do f() end` stand
    // on one line.
    if (at_terminator()) return;
    fail(peek(), "expected the end of the statement (a line end or `;`), found " + describe(peek()));
}

// The error is placed at the token found, which for a forgotten `end` may be far below, so the
// message also names the line where the construct was opened.
void Parser::expect_end(Tok closer, std::string_view construct, Position opened) {
    if (accept(closer)) return;
    fail(peek(), "expected " + describe(closer) + " to close the `" + std::string(construct) +
                     "` on line " + line_text(opened) + ", found " + describe(peek()));
}

// The keyword is consumed before the construct's function is called. Several of those functions
// take the construct's position from tokens_[pos_ - 1], so they must be called straight after
// next(). simple_statement() has no keyword and starts at the current token.
Stmt* Parser::statement() {
    const Token& t = peek();
    switch (t.kind) {
    case Tok::Let: next(); return var_statement(true);
    case Tok::Var: next(); return var_statement(false);
    case Tok::Class: next(); return class_statement();
    case Tok::Proc: next(); return proc_statement();
    case Tok::If: next(); return if_statement();
    case Tok::While: next(); return while_statement();
    case Tok::Repeat: next(); return repeat_statement();
    case Tok::For: next(); return for_statement();
    case Tok::Case: next(); return case_statement();
    case Tok::Write: next(); return write_statement();
    case Tok::Return: next(); return return_statement();
    case Tok::Break: next(); return stmt<Stmt>(StmtKind::Break, t.at);
    case Tok::Continue: next(); return stmt<Stmt>(StmtKind::Continue, t.at);
    case Tok::Abort: next(); return stmt<Stmt>(StmtKind::Abort, t.at);
    case Tok::Delete: {
        next();
        auto* s = stmt<DeleteStmt>(StmtKind::Delete, t.at);
        s->target = expression();
        return s;
    }
    case Tok::Segment:
    case Tok::Import:
    case Tok::Export:
        // fail() does not return, so control does not run on into the default case.
        fail(t, "separate compilation (" + describe(t) + ") is not supported yet");
    default: return simple_statement();
    }
}

// The node is placed at the name, not at the keyword. The type may be left out but the initial
// value may not: `var x: int` alone is an error.
Stmt* Parser::var_statement(bool is_let) {
    const Token& name = expect(Tok::Name, is_let ? "a name after `let`" : "a name after `var`");
    auto* s = stmt<VarStmt>(StmtKind::Var, name.at);
    s->is_let = is_let;
    s->name = name.text;
    if (accept(Tok::Colon)) s->declared = type();
    expect(Tok::Assign, "`=` and the initial value");
    s->init = expression();
    return s;
}

Stmt* Parser::class_statement() {
    const Token& name = expect(Tok::Name, "the class's name after `class`");
    auto* s = stmt<ClassStmt>(StmtKind::Class, name.at);
    s->name = name.text;
    s->name_at = name.at;
    expect(Tok::LParen, "`(` and the class's fields");
    std::vector<FieldDecl> fields;
    // `class P()` with no fields is accepted. A comma must be followed by another field, so `class
    // P(x: int,)` is an error.
    if (!at(Tok::RParen)) {
        do {
            const Token& f = expect(Tok::Name, "a field's name");
            expect(Tok::Colon, "`:` and the field's type");
            fields.push_back({f.text, f.at, type()});
        } while (accept(Tok::Comma));
    }
    expect(Tok::RParen, "`)` after the fields");
    s->fields = arena_.copy(fields);
    return s;
}

// A proc is a statement like the others here, so the grammar also lets one stand inside a block.
// Without `->` the result is not set.
Stmt* Parser::proc_statement() {
    const Token& name = expect(Tok::Name, "the procedure's name after `proc`");
    auto* s = stmt<ProcStmt>(StmtKind::Proc, name.at);
    s->name = name.text;
    s->name_at = name.at;
    expect(Tok::LParen, "`(` and the parameters");
    std::vector<Param> params;
    if (!at(Tok::RParen)) {
        do {
            const Token& p = expect(Tok::Name, "a parameter's name");
            expect(Tok::Colon, "`:` and the parameter's type");
            params.push_back({p.text, p.at, type(), nullptr});
        } while (accept(Tok::Comma));
    }
    expect(Tok::RParen, "`)` after the parameters");
    s->params = arena_.copy(params);
    if (accept(Tok::Arrow)) s->result = type();
    s->body = block();
    // Taken before expect_end() consumes the `end`, while peek() still shows it.
    s->end_at = peek().at;
    expect_end(Tok::KwEnd, "proc", s->at);
    return s;
}

// The arms form a flat list closed by a single `end`: `if a then x() elif b then y() else z() end`
// gives two arms and an otherwise block. After `else` only `end` fits; an `elif` there stops the
// block and is reported by expect_end().
Stmt* Parser::if_statement() {
    const Position opened = tokens_[pos_ - 1].at;
    auto* s = stmt<IfStmt>(StmtKind::If, opened);
    std::vector<IfArm> arms;
    Position arm_at = opened;
    for (;;) {
        IfArm arm;
        arm.at = arm_at;
        arm.condition = expression();
        // Reported without throwing, so the body is still read as this arm's and its `end` is
        // matched. A throw would leave the body to the enclosing block, which the `end` would then
        // close too early. The missing `do` of the loops is handled in the same way.
        if (!accept(Tok::Then)) report(peek().at, "expected `then` after the condition, found " + describe(peek()));
        arm.body = block();
        arms.push_back(arm);
        if (!at(Tok::Elif)) break;
        arm_at = next().at;
    }
    s->arms = arena_.copy(arms);
    if (accept(Tok::Else)) {
        s->has_else = true;
        s->otherwise = block();
    }
    expect_end(Tok::KwEnd, "if", opened);
    return s;
}

Stmt* Parser::while_statement() {
    auto* s = stmt<WhileStmt>(StmtKind::While, tokens_[pos_ - 1].at);
    s->condition = expression();
    if (!accept(Tok::Do)) report(peek().at, "expected `do` after the condition, found " + describe(peek()));
    s->body = block();
    expect_end(Tok::KwEnd, "while", s->at);
    return s;
}

// The condition is read after the body, and `until` itself closes the loop; no `end` follows.
Stmt* Parser::repeat_statement() {
    auto* s = stmt<RepeatStmt>(StmtKind::Repeat, tokens_[pos_ - 1].at);
    s->body = block();
    s->until_at = peek().at;
    expect_end(Tok::Until, "repeat", s->at);
    s->condition = expression();
    return s;
}

Stmt* Parser::for_statement() {
    const Position opened = tokens_[pos_ - 1].at;
    const Token& var = expect(Tok::Name, "the loop variable's name after `for`");
    // The two kinds of loop have different nodes, so none is made until the token after the
    // variable tells which one it is.
    if (accept(Tok::In)) {
        auto* s = stmt<ForInStmt>(StmtKind::ForIn, opened);
        s->var = var.text;
        s->var_at = var.at;
        s->sequence = expression();
        if (!accept(Tok::Do)) report(peek().at, "expected `do` after the vector, found " + describe(peek()));
        s->body = block();
        expect_end(Tok::KwEnd, "for", opened);
        return s;
    }
    if (!at(Tok::Assign)) fail(peek(), "expected `=` or `in` after the loop variable, found " + describe(peek()));
    next();
    auto* s = stmt<ForRangeStmt>(StmtKind::ForRange, opened);
    s->var = var.text;
    s->var_at = var.at;
    s->from = expression();
    expect(Tok::To, "`to` and the last value");
    s->to = expression();
    // Without `by` the step stays as the node was made, which tells a later stage that none was
    // written.
    if (accept(Tok::By)) s->step = expression();
    if (!accept(Tok::Do)) report(peek().at, "expected `do` after the range, found " + describe(peek()));
    s->body = block();
    expect_end(Tok::KwEnd, "for", opened);
    return s;
}

Stmt* Parser::case_statement() {
    const Position opened = tokens_[pos_ - 1].at;
    auto* s = stmt<CaseStmt>(StmtKind::Case, opened);
    s->subject = expression();
    // Lets the first `of` stand on a line below the subject. At least one arm is required, even
    // when there is an `else`.
    skip_newlines();
    if (!at(Tok::Of)) fail(peek(), "expected `of` and the first labels, found " + describe(peek()));
    std::vector<CaseArm> arms;
    // Each body ends in front of the next `of`, which keeps this loop going. `of 1, 2: f()` makes
    // one arm with two labels; the labels may be any expressions as far as the parser is
    // concerned.
    while (at(Tok::Of)) {
        CaseArm arm;
        arm.at = next().at;
        std::vector<Expr*> labels;
        do labels.push_back(expression());
        while (accept(Tok::Comma));
        expect(Tok::Colon, "`:` after the labels");
        arm.labels = arena_.copy(labels);
        arm.body = block();
        arms.push_back(arm);
    }
    s->arms = arena_.copy(arms);
    if (accept(Tok::Else)) {
        s->has_else = true;
        s->otherwise = block();
    }
    expect_end(Tok::KwEnd, "case", opened);
    return s;
}

Stmt* Parser::write_statement() {
    auto* s = stmt<WriteStmt>(StmtKind::Write, tokens_[pos_ - 1].at);
    if (accept(Tok::To)) {
        s->file = expression();
        expect(Tok::Colon, "`:` after the file");
    }
    // Covers both a bare `write` and `write to f:` with nothing after it.
    if (at(Tok::Newline) || at_terminator()) fail(peek(), "expected something to write, found " + describe(peek()));
    std::vector<WriteItem> items;
    do {
        WriteItem item;
        item.value = expression();
        // No expression takes in a colon, so it can separate the parts: `x:8:2` gives the value x,
        // width 8 and spaces 2. The second number is possible only after the first.
        if (accept(Tok::Colon)) {
            item.width = expression();
            if (accept(Tok::Colon)) item.spaces = expression();
        }
        items.push_back(item);
    } while (accept(Tok::Comma));
    s->items = arena_.copy(items);
    return s;
}

Stmt* Parser::return_statement() {
    auto* s = stmt<ReturnStmt>(StmtKind::Return, tokens_[pos_ - 1].at);
    // `return` directly before a line end or a closer has no value, so `if a then return end`
    // parses.
    if (!at(Tok::Newline) && !at_terminator()) s->value = expression();
    return s;
}

// Reads a whole expression first and lets the next token decide. This works because no expression
// rule consumes Tok::Assign; the comparison is a token of its own, Tok::Eq.
Stmt* Parser::simple_statement() {
    const Token& first = peek();
    Expr* e = expression();
    if (at(Tok::Assign)) {
        next();
        // Only the outermost node counts. Brackets leave no node, so `(x) = 1` passes as an
        // assignment to x, while `f(1) = 2` is refused.
        if (e->kind != ExprKind::Name && e->kind != ExprKind::Index && e->kind != ExprKind::Field)
            fail(first, "expected a variable, an element v[i] or a field p.f before `=`, found an expression");
        auto* s = stmt<AssignStmt>(StmtKind::Assign, first.at);
        s->target = e;
        s->value = expression();
        return s;
    }
    if (e->kind == ExprKind::Call) {
        auto* s = stmt<CallStmt>(StmtKind::Call, first.at);
        s->call = as<CallExpr>(e);
        return s;
    }
    if (at(Tok::Newline) || at_terminator())
        fail(first, "expected a statement, found an expression that is not a call");
    fail(peek(), "expected `=` or the end of the statement, found " + describe(peek()));
}

// Calls itself for element types: `[table of int]` becomes a vector whose element is a table whose
// element is the name int. Names are stored as written and not looked up here.
TypeSyntax* Parser::type() {
    const Token& t = peek();
    auto* ty = arena_.make<TypeSyntax>();
    ty->at = t.at;
    if (accept(Tok::Name)) {
        ty->kind = TypeSyntax::Named;
        ty->name = t.text;
    } else if (accept(Tok::LBracket)) {
        ty->kind = TypeSyntax::Vector;
        ty->element = type();
        expect(Tok::RBracket, "`]` after the element type");
    } else if (accept(Tok::Table)) {
        ty->kind = TypeSyntax::Table;
        expect(Tok::Of, "`of` after `table`");
        ty->element = type();
    } else {
        fail(t, "expected a type, found " + describe(t));
    }
    return ty;
}

// ---- expressions ---------------------------------------------------------

Expr* Parser::binary(BinaryOp op, Position at, Expr* left, Expr* right) {
    // `at` is the operator's position, not that of the left operand.
    auto* e = expr<BinaryExpr>(ExprKind::Binary, at);
    e->op = op;
    e->left = left;
    e->right = right;
    return e;
}

// Each level reads its operands with the next tighter one. The levels that loop fold to the left:
// for `1 - 2 - 3`, sum() first builds 1 - 2 and then uses it as the left side of - 3, giving -4.
Expr* Parser::expression() { return or_expr(); }

Expr* Parser::or_expr() {
    Expr* left = and_expr();
    while (at(Tok::Or)) {
        // The operator is consumed in a statement of its own, because C++ does not fix the order
        // in which arguments are evaluated and and_expr() must start after it.
        const Position p = next().at;
        left = binary(BinaryOp::Or, p, left, and_expr());
    }
    return left;
}

Expr* Parser::and_expr() {
    Expr* left = not_expr();
    while (at(Tok::And)) {
        const Position p = next().at;
        left = binary(BinaryOp::And, p, left, not_expr());
    }
    return left;
}

// The operand is a whole comparison, so `not a == b` means not (a == b). On the right of a
// comparison `not` needs brackets: `a == not b` is an error.
Expr* Parser::not_expr() {
    if (at(Tok::Not)) {
        const Position p = next().at;
        auto* e = expr<UnaryExpr>(ExprKind::Unary, p);
        e->op = UnaryOp::Not;
        e->operand = not_expr();
        return e;
    }
    return comparison();
}

Expr* Parser::comparison() {
    Expr* left = concatenation();
    for (;;) {
        BinaryOp op;
        switch (peek().kind) {
        case Tok::Eq: op = BinaryOp::Eq; break;
        case Tok::Ne: op = BinaryOp::Ne; break;
        case Tok::Lt: op = BinaryOp::Lt; break;
        case Tok::Le: op = BinaryOp::Le; break;
        case Tok::Gt: op = BinaryOp::Gt; break;
        case Tok::Ge: op = BinaryOp::Ge; break;
        // `is` and `as` take a class name, not an expression, and the result becomes the left side
        // of what follows. A field of the result needs brackets, `(p as Q).f`, since `.` is read
        // by postfix().
        case Tok::Is:
        case Tok::As: {
            const Token& t = next();
            auto* e = expr<ClassTestExpr>(t.kind == Tok::Is ? ExprKind::Is : ExprKind::As, t.at);
            const Token& c = expect(Tok::Name, t.kind == Tok::Is ? "a class name after `is`" : "a class name after `as`");
            e->value = left;
            e->class_name = c.text;
            e->class_at = c.at;
            left = e;
            // Goes on with the for loop. A `break` would only leave the switch and reach the code
            // below with op not set.
            continue;
        }
        default: return left;
        }
        const Position p = next().at;
        left = binary(op, p, left, concatenation());
    }
}

Expr* Parser::concatenation() {
    Expr* left = sum();
    while (at(Tok::PlusPlus)) {
        const Position p = next().at;
        left = binary(BinaryOp::Concat, p, left, sum());
    }
    return left;
}

Expr* Parser::sum() {
    Expr* left = product();
    while (at(Tok::Plus) || at(Tok::Minus)) {
        const Token& t = next();
        left = binary(t.kind == Tok::Plus ? BinaryOp::Add : BinaryOp::Sub, t.at, left, product());
    }
    return left;
}

Expr* Parser::product() {
    Expr* left = unary();
    for (;;) {
        BinaryOp op;
        if (at(Tok::Star)) op = BinaryOp::Mul;
        else if (at(Tok::Slash)) op = BinaryOp::Div;
        else if (at(Tok::Rem)) op = BinaryOp::Rem;
        else return left;
        const Position p = next().at;
        left = binary(op, p, left, unary());
    }
}

Expr* Parser::unary() {
    if (!at(Tok::Minus)) return postfix();
    const Position p = next().at;
    // A minus and the integer after it become one literal, so that int_literal() can allow 32768
    // here. Before `[` or `.` the number belongs to a postfix expression, which binds tighter than
    // the minus. In `-(32768)` the number is read without its sign and is reported.
    if (at(Tok::Int) && !(peek(1).kind == Tok::LBracket || peek(1).kind == Tok::Dot))
        return int_literal(next(), true);  // -32768 is a literal of its own
    auto* e = expr<UnaryExpr>(ExprKind::Unary, p);
    e->op = UnaryOp::Neg;
    e->operand = unary();
    return e;
}

Expr* Parser::int_literal(const Token& t, bool negated) {
    auto* e = expr<IntLit>(ExprKind::Int, t.at);
    const bool hex = t.text.size() > 1 && (t.text[1] == 'x' || t.text[1] == 'X');
    int32_t v = t.int_value;
    // Too large a decimal is reported without throwing; a node is still made and the rest of the
    // line is parsed.
    if (!hex && v > kMaxDecimal && !(negated && v == kMaxDecimal + 1))
        report(t.at, "expected an integer literal of at most 32767, found " + std::string(t.text));
    if (negated) v = -v;
    // Keeps the low 16 bits as a signed value, which gives hexadecimal literals the full range:
    // 0xFFFF is 65535 and becomes -1, 0x8000 becomes -32768.
    e->value = int16_t(uint16_t(v));
    return e;
}

Expr* Parser::postfix() {
    Expr* e = primary();
    for (;;) {
        if (at(Tok::LParen)) {
            const Token& open = next();
            // Only a plain name can be called: `p.f(1)` and `f(1)(2)` are errors, while `f(1)[0]`
            // is fine. The NameExpr is dropped and the call takes over its name and position.
            if (e->kind != ExprKind::Name)
                fail(open, "expected a procedure's or a class's name before `(`, found an expression");
            auto* call = expr<CallExpr>(ExprKind::Call, e->at);
            call->name = as<NameExpr>(e)->name;
            call->args = arena_.copy(arguments(Tok::RParen));
            e = call;
        } else if (at(Tok::LBracket)) {
            const Position p = next().at;
            auto* ix = expr<IndexExpr>(ExprKind::Index, p);
            ix->base = e;
            ix->index = expression();
            expect(Tok::RBracket, "`]` after the index");
            e = ix;
        } else if (at(Tok::Dot)) {
            const Position p = next().at;
            const Token& name = expect(Tok::Name, "a field's name after `.`");
            auto* f = expr<FieldExpr>(ExprKind::Field, name.at);
            (void)p;
            f->base = e;
            f->name = name.text;
            e = f;
        } else {
            return e;
        }
    }
}

// The caller has consumed the opening bracket; the closing one is consumed here. An empty list is
// accepted, a comma before the closer is not.
std::vector<Expr*> Parser::arguments(Tok close) {
    std::vector<Expr*> args;
    if (!at(close)) {
        do args.push_back(expression());
        while (accept(Tok::Comma));
    }
    expect(close, close == Tok::RParen ? "`,` or `)` after an argument" : "`,` or `]` after an element");
    return args;
}

Expr* Parser::primary() {
    const Token& t = peek();
    switch (t.kind) {
    case Tok::Int: next(); return int_literal(t, false);
    case Tok::Real: {
        next();
        auto* e = expr<RealLit>(ExprKind::Real, t.at);
        e->value = t.real_value;
        return e;
    }
    case Tok::String: {
        next();
        auto* e = expr<StringLit>(ExprKind::String, t.at);
        e->value = t.text;
        // Equal texts share one index: "a", "b", "a" get 0, 1, 0. The size is the index a new text
        // will have, so the push must follow at once. Map and list hold string_views, so the
        // characters must outlive the parser and the Program.
        auto [it, fresh] = literal_index_.try_emplace(t.text, uint32_t(literals_.size()));
        if (fresh) literals_.push_back(t.text);
        e->literal = it->second;
        return e;
    }
    case Tok::True:
    case Tok::False: {
        next();
        auto* e = expr<BoolLit>(ExprKind::Bool, t.at);
        e->value = t.kind == Tok::True;
        return e;
    }
    case Tok::Nil: next(); return expr<NilLit>(ExprKind::Nil, t.at);
    case Tok::Name: {
        next();
        auto* e = expr<NameExpr>(ExprKind::Name, t.at);
        e->name = t.text;
        return e;
    }
    case Tok::LParen: {
        next();
        // Returns the inner expression itself; the brackets show only in the shape of the tree.
        Expr* e = expression();
        expect(Tok::RParen, "`)` to close the bracket");
        return e;
    }
    case Tok::LBracket: {
        next();
        auto* e = expr<VectorExpr>(ExprKind::Vector, t.at);
        e->elements = arena_.copy(arguments(Tok::RBracket));
        return e;
    }
    case Tok::Table: {
        next();
        auto* e = expr<TableExpr>(ExprKind::Table, t.at);
        // In an expression `table` is followed by its arguments, in type() by `of`. The number of
        // arguments is not checked here.
        expect(Tok::LParen, "`(` and the default value after `table`");
        e->args = arena_.copy(arguments(Tok::RParen));
        return e;
    }
    default: fail(t, "expected an expression, found " + describe(t));
    }
}

}  // namespace compiler
