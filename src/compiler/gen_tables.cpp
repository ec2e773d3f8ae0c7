// Code for tables: table(default), t[k], t[k] = v, delete t[k] and
// `for k in t`. A table is the run-time system's Table record; its entries'
// values are 16-byte value slots (runtime_records.h): an object is its PID,
// an int, bool or file an integer slot (_tab_insi), a real a real slot
// (_tab_insr, which takes the real's address), and nil the compiler's nil
// slot, because an all-zero slot entered under a key removes its entry.
#include "compiler/codegen.h"

#include "compiler/runtime_records.h"
#include "compiler/type_rules.h"

namespace compiler {

using namespace x86;

namespace {
constexpr uint16_t kInsertBlock = 2 + 3 * layout::kPidSize;  // _tab_insp: leading word, value, key, table
}  // namespace

void CodeGen::push_slot_of_kind(uint8_t kind) {
    // Bytes 2..15 zero, then the kind byte lowest.
    as_.alu(Xor, AX, AX);
    for (int k = 0; k < 7; ++k) push(AX);
    as_.mov(AX, uint16_t(kind));
    push(AX);
}

void CodeGen::make_table(const TableExpr* e) {
    // _mcktab: +2..+17 the default's slot, replaced by the table's PID.
    const TypeId element = types_.element(e->type);
    const Expr* d = e->args[0];
    if (is_pid(element)) {
        value_as(d, element);  // nil stays all zero: an absent key gives nil
    } else if (is_real(element)) {
        value_as(d, element);  // the double in bytes 8..15
        as_.alu(Xor, AX, AX);
        for (int k = 0; k < 3; ++k) push(AX);
        as_.mov(AX, uint16_t(value_slot::kRealKind));
        push(AX);
    } else {
        word(d);
        push(AX);  // the int in bytes 14..15
        as_.alu(Xor, AX, AX);
        for (int k = 0; k < 6; ++k) push(AX);
        as_.mov(AX, uint16_t(value_slot::kIntegerKind));
        push(AX);
    }
    push(AX);
    standard("_mcktab", e->at);
    drop(2);
}

void CodeGen::table_lookup(const IndexExpr* e) {
    // _s_lookup: +2 the key, +18 the table; the value slot written over the table.
    object(e->base);
    object(e->index);
    push(AX);
    standard("_s_lookup", e->at);
    drop(2 + layout::kPidSize);
    if (is_pid(e->type)) {
        as_.call(helper(unmark_nil_));
    } else if (is_real(e->type)) {
        drop(value_slot::kReal);  // the double is the slot's high 8 bytes
    } else {
        drop(value_slot::kInteger);
        pop(AX);
    }
}

void CodeGen::table_store(const IndexExpr* target, const Expr* value_expr) {
    const TypeId element = target->type;
    object(target->base);
    object(target->index);
    if (is_pid(element)) {
        // _tab_insp: +2 the value, +18 the key, +34 the table.
        value_as(value_expr, element);
        as_.call(helper(mark_nil_));
        push(AX);
        standard("_tab_insp", target->at);
        drop(kInsertBlock);
    } else if (is_real(element)) {
        // _tab_insr: +2 the far address of the real, +6 the key, +22 the table.
        const uint16_t depth = frame_.depth;
        const Storage held = allocate(8);
        value_as(value_expr, element);
        pop_words_to(place(held), 4);
        push(SS);
        address_of(held);
        push(AX);
        push(AX);
        standard("_tab_insr", target->at);
        drop(2 + 4 + 2 * layout::kPidSize);
        frame_.depth = depth;
    } else {
        // _tab_insi: +2 the int, +4 the key, +20 the table.
        word(value_expr);
        push(AX);
        push(AX);
        standard("_tab_insi", target->at);
        drop(2 + 2 + 2 * layout::kPidSize);
    }
}

void CodeGen::table_delete(const DeleteStmt* s) {
    // Entering nil removes an entry, but makes one under an absent key: so
    // the key first gets a slot of its own (the nil slot), then nil.
    const auto* ix = as<IndexExpr>(s->target);
    const uint16_t depth = frame_.depth;
    const Mem table = place(allocate(layout::kPidSize));
    const Mem key = place(allocate(layout::kPidSize));
    object(ix->base);
    pop_pid_to(table);
    object(ix->index);
    pop_pid_to(key);
    for (int round = 0; round < 2; ++round) {
        push_pid_at(table);
        push_pid_at(key);
        if (round == 0) push_slot_of_kind(value_slot::kNilKind);
        else nil_object();
        push(AX);
        standard("_tab_insp", s->at);
        drop(kInsertBlock);
    }
    frame_.depth = depth;
}

void CodeGen::for_in_table(const ForInStmt* s) {
    // Each key of the table: the bucket array's rows, each row's chains,
    // each chain's entries. The loop holds the table, the bucket array, the
    // row and the next entry in its frame, so a growth of the table while
    // the loop runs (which makes a new bucket array) leaves the walk on the
    // array it began with, and an entry removed meanwhile still leads on.
    const uint16_t depth = frame_.depth;
    const Storage table = allocate(layout::kPidSize);
    const Mem buckets = place(allocate(layout::kPidSize));
    const Mem row = place(allocate(layout::kPidSize));
    const Storage entry = allocate(layout::kPidSize);
    const Mem rows = place(allocate(2)), i = place(allocate(2));
    const Mem columns = place(allocate(2)), j = place(allocate(2));
    const Mem e = place(entry);

    object(s->sequence);
    pop_pid_to(place(table));
    // The bucket array, from the Table record.
    if (table.where == Storage::Absolute) as_.mov(SI, uint16_t(table.offset));
    else as_.lea(SI, at_bp(table.offset));
    validate_structure(record(table_records::kTableDescriptor), s->at);
    copy_words(in_es(at_bx(table_records::kBuckets)), buckets, 8);
    upper_bound(buckets, s->at);
    as_.mov(rows, AX);
    // Before the first row: row -1, with no columns, and no entry.
    as_.mov_imm(i, 0xFFFF);
    as_.mov_imm(columns, 0xFFFF);
    as_.mov_imm(j, 0);
    for (int k = 0; k < 8; ++k) as_.mov_imm(offset(e, int16_t(2 * k)), 0);

    s->symbol->storage = allocate(layout::kPidSize);
    const Label body = as_.new_label(), next = as_.new_label(), done = as_.new_label();
    const Label advance = as_.new_label(), have_column = as_.new_label(), test_entry = as_.new_label();
    const int head = loop_line(s, s->body, nullptr);
    as_.jmp(next);
    loop_body({body, next, done, head}, s->body, s->at.line, false, [&] {
        // The key of the entry at hand, and the entry after it.
        if (entry.where == Storage::Absolute) as_.mov(SI, uint16_t(entry.offset));
        else as_.lea(SI, at_bp(entry.offset));
        validate_structure(record(table_records::kEntryDescriptor), s->at);
        copy_words(in_es(at_bx(table_records::kKey)), place(s->symbol->storage), 8);
        copy_words(in_es(at_bx(table_records::kNext)), e, 8);
    });
    // `next`: the entry at hand, if any; else the next chain, the next row.
    as_.bind(test_entry);
    as_.mov(AX, e);
    for (int w = 1; w < 8; ++w) as_.alu(Or, AX, offset(e, int16_t(2 * w)));
    as_.jcc(NE, body);
    as_.bind(advance);
    // Reached from the entry test (the head's line state) and from a row
    // just fetched (the loop's line): the state they share.
    const int at_advance = head == int(s->at.line) ? head : -1;
    line_ = at_advance;
    as_.inc(j);
    as_.mov(AX, j);
    as_.alu(Cmp, AX, columns);
    as_.jcc(LE, have_column);
    as_.inc(i);
    as_.mov(AX, i);
    as_.alu(Cmp, AX, rows);
    as_.jcc(G, done);
    element_to(buckets, i, row, s->at);
    upper_bound(row, s->at);
    as_.mov(columns, AX);
    as_.mov_imm(j, 0xFFFF);
    as_.jmp(advance);
    as_.bind(have_column);
    element_to(row, j, e, s->at);
    as_.jmp(test_entry);
    line_ = at_advance;  // the state `done` is reached with, breaks aside
    end_loop(done);
    frame_.depth = depth;
}

}  // namespace compiler
