// The translating core: runs of 8086 instructions compiled once into x86-64
// machine code (block_compiler.h), kept in a cache keyed by CS:IP, chained
// to each other where the next place is known, and run with the 8086
// registers in the Cpu object.
//
// Exactness rests on four rules:
//  - Translated code only touches plain RAM. An access that may reach a
//    device window, wrap at a segment's end or write into the rest of the
//    running block leaves the block *before* its instruction (a side exit)
//    and the interpreter runs that instruction; the block is compiled
//    again with that instruction run as below.
//  - Whatever the compiler does not translate itself runs in place through
//    the interpreter, one instruction with its prefixes, with the CPU's
//    state exact at that moment; the block goes on only if that instruction
//    left CS:IP where the block continues, raised no attention (stop, HLT,
//    TF), threw nothing and changed no byte of the block still to run.
//  - Each block compares its 8086 bytes with the bytes it was compiled from
//    when it is entered, so a write into translated code by anything (an
//    instruction, a host routine, a loader) is seen before that code runs.
//  - A block is entered only with the budget for all of its instructions;
//    shorter runs (single steps, the end of a run's budget) compile a block
//    of just that many instructions and drop it afterwards.
// The single-step trap and stop requests that precede a run are left to
// the interpreter: translated code runs only while TF is clear and nothing
// asks for attention.
//
// Exits from translated code return a status (Exit) to run(); the CPU's
// state is exact at every exit, with the flags in the flag image.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cpu/cpu.h"

namespace platform::cpu {

class CodeBuffer;

// Why translated code came back to run().
enum class Exit : uint32_t {
    Continue = 0,   // (from a helper: go on in the block)
    Link = 1,       // to CS:IP, a place known when the block was compiled
    Dispatch = 2,   // to CS:IP, found out at run time
    Budget = 3,     // the block at CS:IP needs more budget than is left
    Invalid = 4,    // the bytes of the block at CS:IP changed
    Interpret = 5,  // the instruction at CS:IP is for the interpreter
    Helper = 6,     // an instruction run by the interpreter ends the block
    Rewritten = 7,  // ... having rewritten the rest of its block
};

// One compiled block.
struct Block {
    uint16_t cs = 0;
    uint16_t ip = 0;
    uint32_t linear = 0;
    uint16_t count = 0;        // 8086 instructions in it
    std::vector<uint8_t> bytes;  // the 8086 code it was compiled from
    const uint8_t* region = nullptr;  // where its part of the code buffer begins
    const uint8_t* code = nullptr;    // its entry
    // Jumps of other blocks that were patched to come straight here, and
    // the exit stubs they jumped to before.
    struct Link {
        uint8_t* site;
        const uint8_t* stub;
    };
    std::vector<Link> incoming;

    static uint32_t key(uint16_t cs, uint16_t ip) { return (uint32_t(cs) << 16) | ip; }
    uint32_t key() const { return key(cs, ip); }
    // Whether memory still holds the bytes the block was compiled from.
    bool matches(const Memory& memory) const;
};

// What an instruction that the interpreter runs inside a block needs to
// know, kept with the block's code.
struct HelperSite {
    const Block* block;
    uint16_t ip;            // the instruction's first byte (its first prefix)
    uint16_t next_ip;       // where the block goes on
    uint16_t left_after;    // instructions of the block behind this one
    uint16_t rest_offset;   // offset in block->bytes of the code behind it
    bool ends_block;        // the block ends behind it whatever it does
    bool host_call;         // FE 38 lo hi without prefixes: the routine is
    uint16_t routine;       // called straight away
};

class Translator {
public:
    explicit Translator(Cpu& cpu);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Whether this kind of host (x86-64 Linux) can run translated code;
    // whether this one gave the executable memory for it.
    static bool host_supported();
    bool usable() const;

    // Runs up to `budget` instructions from CS:IP, as Cpu::execute does:
    // returns early behind an instruction that stopped the run or halted.
    // Returns the budget left.
    uint64_t run(uint64_t budget);

    // The fast lookup table that translated code searches for the block of
    // a return address or jump target: kFastSlots entries, indexed by the
    // low bits of the linear address.
    struct FastSlot {
        uint64_t key;  // Block::key + 1; 0 for an empty slot
        const uint8_t* code;
    };
    static constexpr uint32_t kFastSlots = 4096;
    static uint32_t fast_index(uint16_t cs, uint16_t ip) {
        return ((uint32_t(cs) << 4) + ip) & (kFastSlots - 1);
    }

    // Called by translated code for an instruction the interpreter runs.
    static uint32_t run_helper(Cpu* cpu, const HelperSite* site);

private:
    uint64_t interpret(uint64_t budget, uint64_t chunk);
    bool stopped() const;
    Block* lookup(uint16_t cs, uint16_t ip);
    Block* find_or_compile(uint16_t cs, uint16_t ip);
    std::unique_ptr<Block> compile(uint16_t cs, uint16_t ip, uint32_t max_count);
    Exit enter(const Block& block, uint64_t& budget);
    void link(uint8_t* site, Block& target);
    void remove(uint32_t key);
    void flush();

    Cpu& cpu_;
    std::unique_ptr<CodeBuffer> buffer_;
    std::unordered_map<uint32_t, std::unique_ptr<Block>> blocks_;
    std::vector<std::unique_ptr<Block>> retired_;  // removed, code kept till a flush
    uint64_t flushes_ = 0;
    std::unique_ptr<FastSlot[]> fast_;
    // Linear addresses of instructions that took a side exit: compiled as
    // interpreter calls from then on (code that works on device memory).
    std::unordered_set<uint32_t> helper_sites_;
    // How often the block at each CS:IP was found changed; past a few times
    // (code that rewrites itself as it runs) the interpreter runs it.
    std::unordered_map<uint32_t, unsigned> rewrites_;
    std::unordered_set<uint32_t> interpreted_;
    uint32_t device_floor_;  // the memory map the code was compiled for
    unsigned depth_ = 0;     // translated code running (nested runs)
    std::exception_ptr exception_;  // thrown by an instruction a helper ran
    // The code at the buffer's start: the entry into a block and the way
    // out of translated code.
    using EntryFn = uint32_t (*)(Cpu*, uint8_t* ram, const uint8_t* code);
    EntryFn entry_ = nullptr;
    const uint8_t* epilogue_ = nullptr;
    const uint8_t* fixed_end_ = nullptr;

    friend class BlockCompiler;
};

}  // namespace platform::cpu
