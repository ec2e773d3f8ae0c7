// The translating core's run loop, its block cache and the way back into
// the interpreter.
#include "platform/cpu/translator.h"

#include <algorithm>
#include <cstring>

#include "platform/cpu/block_compiler.h"
#include "platform/cpu/code_buffer.h"
#include "platform/cpu/x86_assembler.h"

namespace platform::cpu {

using namespace x86;

namespace {

constexpr size_t kBufferSize = size_t(32) << 20;
// Room a block's code may need at most.
constexpr size_t kBlockRoom = 64 << 10;
constexpr uint32_t kMaxBlockInstructions = 48;
// Instructions the interpreter runs at a time while TF is set or something
// else keeps translated code out.
constexpr uint64_t kInterpretChunk = 256;
// A block found changed this often is left to the interpreter, which runs
// kRewrittenChunk instructions from there at a time.
constexpr unsigned kRewritesToInterpret = 4;
constexpr uint64_t kRewrittenChunk = 4096;

// The rest of a block behind a helper is mostly a few bytes: compared in
// line rather than through a library call.
bool same_bytes(const uint8_t* a, const uint8_t* b, size_t n) {
    for (; n >= 8; n -= 8, a += 8, b += 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (; n != 0; --n)
        if (*a++ != *b++) return false;
    return true;
}

}  // namespace

bool Block::matches(const Memory& memory) const {
    if (linear + bytes.size() > memory.device_floor()) return false;
    return std::memcmp(memory.ram() + linear, bytes.data(), bytes.size()) == 0;
}

bool Translator::host_supported() {
#if defined(__x86_64__) && defined(__linux__)
    return true;
#else
    return false;
#endif
}

Translator::Translator(Cpu& cpu)
    : cpu_(cpu),
      buffer_(std::make_unique<CodeBuffer>(kBufferSize)),
      fast_(std::make_unique<FastSlot[]>(kFastSlots)),
      device_floor_(cpu.memory_.device_floor()) {
    if (!buffer_->ok()) return;
    // The entry (rdi: the Cpu, rsi: RAM, rdx: the block's code) saves the
    // registers the host's calling convention keeps, and the epilogue
    // restores them and returns the exit status in eax. The stack stays
    // aligned to 16 bytes in between, for calls out of translated code.
    Assembler a(buffer_->free(), buffer_->end());
    const int32_t sregs = int32_t(reinterpret_cast<const char*>(&cpu.sregs_[0]) -
                                  reinterpret_cast<const char*>(&cpu));
    entry_ = reinterpret_cast<EntryFn>(a.here());
    for (Reg r : {RBX, RBP, R12, R13, R14, R15}) a.push(r);
    a.alu_imm_reg(SUB, 64, RSP, 8);
    a.mov_reg(64, R15, RDI);
    a.mov_reg(64, R14, RSI);
    const std::pair<Reg, int> bases[] = {{RBX, ES}, {R12, SS}, {R13, DS}};
    for (auto [r, s] : bases) {
        a.movzx(16, r, at(R15, sregs + 2 * s));
        a.shl(r, 4);
    }
    a.jmp_reg(RDX);
    epilogue_ = a.here();
    a.alu_imm_reg(ADD, 64, RSP, 8);
    for (Reg r : {R15, R14, R13, R12, RBP, RBX}) a.pop(r);
    a.ret();
    buffer_->commit(a.here());
    fixed_end_ = buffer_->free();
}

Translator::~Translator() = default;

bool Translator::usable() const { return buffer_->ok() && entry_ != nullptr; }

void Translator::flush() {
    ++flushes_;
    rewrites_.clear();
    interpreted_.clear();
    for (auto& [key, block] : blocks_) retired_.push_back(std::move(block));
    blocks_.clear();
    retired_.clear();
    std::fill_n(fast_.get(), kFastSlots, FastSlot{0, nullptr});
    buffer_->truncate(fixed_end_);
    device_floor_ = cpu_.memory_.device_floor();
}

std::unique_ptr<Block> Translator::compile(uint16_t cs, uint16_t ip, uint32_t max_count) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (buffer_->left() < kBlockRoom) {
            if (depth_ != 0) return nullptr;  // code below is still running
            flush();
        }
        auto block = std::make_unique<Block>();
        block->cs = cs;
        block->ip = ip;
        BlockCompiler compiler(*this, *block, buffer_->free(), buffer_->end());
        uint8_t* end = compiler.compile(max_count);
        if (end != nullptr) {
            buffer_->commit(end);
            return block;
        }
        if (block->count == 0) return nullptr;  // nothing here can be translated
        if (depth_ != 0) return nullptr;
        flush();
    }
    return nullptr;
}

Block* Translator::lookup(uint16_t cs, uint16_t ip) {
    auto it = blocks_.find(Block::key(cs, ip));
    return it == blocks_.end() ? nullptr : it->second.get();
}

Block* Translator::find_or_compile(uint16_t cs, uint16_t ip) {
    if (Block* b = lookup(cs, ip)) return b;
    if (!interpreted_.empty() && interpreted_.count(Block::key(cs, ip)) != 0) return nullptr;
    std::unique_ptr<Block> block = compile(cs, ip, kMaxBlockInstructions);
    if (!block) return nullptr;
    Block* b = block.get();
    blocks_[Block::key(cs, ip)] = std::move(block);
    fast_[fast_index(cs, ip)] = {uint64_t(Block::key(cs, ip)) + 1, b->code};
    return b;
}

// A block no longer used: jumps patched to it go back to their exit stubs.
// Its code stays in the buffer (and the object alive) until the next
// flush, as a run nested in one of its instructions may still return there.
void Translator::remove(uint32_t key) {
    auto it = blocks_.find(key);
    if (it == blocks_.end()) return;
    Block& b = *it->second;
    for (const Block::Link& link : b.incoming) Assembler::patch_rel32(link.site, link.stub);
    FastSlot& slot = fast_[fast_index(b.cs, b.ip)];
    if (slot.key == uint64_t(key) + 1) slot = {0, nullptr};
    retired_.push_back(std::move(it->second));
    blocks_.erase(it);
}

// The jump at `site` (a rel32 that leads to its exit stub) goes straight to
// the target block from now on.
void Translator::link(uint8_t* site, Block& target) {
    int32_t rel;
    std::memcpy(&rel, site, 4);
    const uint8_t* stub = site + 4 + rel;
    Assembler::patch_rel32(site, target.code);
    target.incoming.push_back({site, stub});
}

Exit Translator::enter(const Block& block, uint64_t& budget) {
    Cpu::TranslatedState& s = cpu_.translated_;
    s.flag_image = cpu_.flag_image();
    cpu_.flags_in_image_ = false;
    s.budget = budget;
    s.base_count = cpu_.instructions_;
    s.start_budget = budget;
    ++depth_;
    const uint32_t why = entry_(&cpu_, cpu_.memory_.ram(), block.code);
    --depth_;
    cpu_.load_flag_image(s.flag_image);
    budget = s.budget;
    cpu_.instructions_ = s.base_count + (s.start_budget - budget);
    return Exit(why);
}

uint64_t Translator::interpret(uint64_t budget, uint64_t chunk) {
    const uint64_t n = std::min(budget, chunk);
    return budget - (n - cpu_.execute(n));
}

// As in the interpreter, a stop request or HLT ends the run only through
// attention_: a halt left behind by a nested run (a HLT that ended it) does
// not end this one.
bool Translator::stopped() const { return cpu_.attention_ && (cpu_.stop_requested_ || cpu_.halted_); }

uint64_t Translator::run(uint64_t budget) {
    Cpu& c = cpu_;
    while (budget != 0) {
        if (c.attention_ || (c.control_ & TF) != 0 || !usable()) {
            budget = interpret(budget, kInterpretChunk);
            if (stopped()) return budget;
            continue;
        }
        if (c.memory_.device_floor() != device_floor_) {
            if (depth_ != 0) {
                budget = interpret(budget, kInterpretChunk);
                if (stopped()) return budget;
                continue;
            }
            flush();
        }
        const uint16_t cs = c.sregs_[CS], ip = c.ip_;
        if (!interpreted_.empty() && interpreted_.count(Block::key(cs, ip)) != 0) {
            budget = interpret(budget, kRewrittenChunk);
            if (stopped()) return budget;
            continue;
        }
        Block* block = budget < kMaxBlockInstructions ? lookup(cs, ip) : find_or_compile(cs, ip);
        std::unique_ptr<Block> scratch;
        const uint8_t* scratch_begin = nullptr;
        const uint8_t* scratch_end = nullptr;
        if (block == nullptr || block->count > budget) {
            // A run shorter than the block: a block of just that many
            // instructions, dropped behind the run.
            scratch = compile(cs, ip, uint32_t(std::min<uint64_t>(budget, kMaxBlockInstructions)));
            block = scratch.get();
            if (block != nullptr) {
                scratch_begin = block->region;
                scratch_end = buffer_->free();
            }
        }
        if (block == nullptr) {
            // Code in no state to translate (at a segment's end, in device
            // memory): the interpreter runs it.
            budget = interpret(budget, 1);
            if (stopped()) return budget;
            continue;
        }
        const Exit why = enter(*block, budget);
        // Unless a nested run compiled more behind it.
        if (scratch && buffer_->free() == scratch_end) buffer_->truncate(scratch_begin);
        if (exception_) {
            std::exception_ptr e = exception_;
            exception_ = nullptr;
            std::rethrow_exception(e);
        }
        if (stopped()) return budget;
        switch (why) {
            case Exit::Link: {
                // A scratch block's jumps are not patched; nor is a site
                // whose code a flush (to make room for the target) emptied.
                uint8_t* site = c.translated_.link_site;
                if (scratch || budget < kMaxBlockInstructions) break;
                const uint64_t flushes = flushes_;
                Block* target = find_or_compile(c.sregs_[CS], c.ip_);
                if (target != nullptr && flushes == flushes_) link(site, *target);
                break;
            }
            case Exit::Invalid: {
                const uint32_t key = Block::key(c.sregs_[CS], c.ip_);
                Block* old = lookup(c.sregs_[CS], c.ip_);
                if (old != nullptr && !old->matches(c.memory_)) remove(key);
                if (++rewrites_[key] >= kRewritesToInterpret) interpreted_.insert(key);
                break;
            }
            case Exit::Rewritten: {
                const uint32_t key = c.translated_.exit_block;
                remove(key);
                if (++rewrites_[key] >= kRewritesToInterpret) interpreted_.insert(key);
                break;
            }
            case Exit::Interpret:
                // Next time the block runs that instruction in place.
                helper_sites_.insert(linear(c.sregs_[CS], c.ip_));
                remove(c.translated_.exit_block);
                budget = interpret(budget, 1);
                if (stopped()) return budget;
                break;
            default: break;
        }
    }
    return 0;
}

uint32_t Translator::run_helper(Cpu* cpu, const HelperSite* site) {
    Cpu& c = *cpu;
    Translator& t = *c.translator_;
    const Block& b = *site->block;
    // A run nested in the instruction (a host routine that runs 8086
    // code) uses the same state; the outer one comes back to it.
    Cpu::TranslatedState saved = c.translated_;
    c.instructions_ = saved.base_count + saved.start_budget - (saved.budget + site->left_after + 1);
    // The flags stay in the image unless the instruction or routine reads
    // them as the interpreter keeps them.
    c.flags_in_image_ = true;
    try {
        if (site->host_call) {
            // What the interpreter does for the instruction, without its
            // decoding: the routine sees IP behind the four bytes, and the
            // instruction counted.
            c.ip_ = site->next_ip;
            c.instructions_ += 1;
            c.data_seg_ = DS;
            c.stack_seg_ = SS;
            c.repeat_ = 0;
            c.host_calls_.call(site->routine);
        } else {
            c.ip_ = site->ip;
            c.execute(1);
        }
    } catch (...) {
        t.exception_ = std::current_exception();
    }
    saved.flag_image = c.flag_image();
    c.flags_in_image_ = false;
    c.translated_ = saved;
    const bool go_on = !site->ends_block && !t.exception_ && !c.attention_ && c.sregs_[CS] == b.cs &&
                       c.ip_ == site->next_ip && c.memory_.device_floor() == t.device_floor_;
    const bool rest_kept = go_on && same_bytes(c.memory_.ram() + b.linear + site->rest_offset,
                                               b.bytes.data() + site->rest_offset,
                                               b.bytes.size() - site->rest_offset);
    if (rest_kept) return uint32_t(Exit::Continue);
    c.translated_.budget += site->left_after;
    if (!go_on) return uint32_t(Exit::Helper);
    c.translated_.exit_block = b.key();
    return uint32_t(Exit::Rewritten);
}

}  // namespace platform::cpu
