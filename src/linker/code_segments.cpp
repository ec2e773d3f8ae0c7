// The code-segment loader over its support (strings, blocks, DOS files).
//
// Every read of an image stays inside the image: the chain of headers, the
// counted strings and the entry point are taken only where their bytes lie
// between 100h and the image's end. A header position outside the image
// ends the chain as a byte other than E9h does; a counted string that does
// not lie wholly inside matches nothing.
#include "linker/code_segments.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "linker/param_block.h"

namespace linker {

namespace {
using namespace segment_layout;
using namespace segment_table_layout;

constexpr uint16_t kSegmentName = 2;
constexpr uint16_t kType = 18;
constexpr uint16_t kProcedureName = 34;
constexpr uint16_t kEntry = 46;  // the last 4 bytes of the procedure name's PID

constexpr const char* kBrdir = "BRDIR";
constexpr const char* kExtension = ".out";

// The loaded image of one slot, read as 8086 code would see it.
class Image {
public:
    Image(const platform::Memory& memory, const CodeSegments::Slot& slot)
        : memory_(memory), segment_(slot.load.seg), end_(uint32_t(kImage) + slot.image_bytes) {}

    // Whether the `n` bytes from offset `at` lie inside the image.
    bool inside(uint32_t at, uint32_t n) const { return at >= kImage && at + n <= end_; }
    uint8_t byte(uint16_t at) const { return memory_.read8(segment_, at); }
    uint16_t word(uint16_t at) const { return memory_.read16(segment_, at); }
    uint32_t bytes() const { return end_ - kImage; }

    // A header starts at `at`: an E9h byte inside the image with its
    // displacement.
    bool header(uint16_t at) const { return inside(at, kHeaderName) && byte(at) == kJump; }

    // The counted string at `at`, when it lies inside and has a length of 1
    // to 127, matches `text` if the text's first n characters are its n
    // characters (the text's own length is not compared: ab matches abc).
    // Returns the string's length on a match, 0 otherwise.
    uint16_t matches(uint16_t at, const std::string& text) const {
        if (!inside(at, kCountedCharacters)) return 0;
        const int n = int8_t(byte(uint16_t(at + kCountedLength)));
        if (n < 1 || n > kMaxCountedLength || !inside(at, kCountedCharacters + uint32_t(n))) return 0;
        for (int i = 0; i < n; ++i) {
            const uint8_t want = size_t(i) < text.size() ? uint8_t(text[size_t(i)]) : 0;
            if (byte(uint16_t(at + kCountedCharacters + i)) != want) return 0;
        }
        return uint16_t(n);
    }

private:
    const platform::Memory& memory_;
    uint16_t segment_;
    uint32_t end_;  // the first offset behind the image (at most 10000h)
};

// The text cut at its first NUL (what a C string of it shows) and to `limit`.
std::string cut(std::string text, size_t limit) {
    text.resize(std::min(std::strlen(text.c_str()), limit));
    return text;
}
}  // namespace

void CodeSegments::define(ProcedureTable& table) { table.define("_bind", [this] { bind(); }); }

void CodeSegments::bind() {
    ParamBlock block(machine_);
    const std::string segment = support_.text(block.address(kSegmentName).address());
    const std::string type = cut(support_.text(block.address(kType).address()), kMaxText);
    const std::string procedure = cut(support_.text(block.address(kProcedureName).address()), kMaxText);
    // A slot keeps 7 characters: a longer name would be taken for another
    // segment that begins the same way.
    if (segment.size() > kMaxName) fatal_.saerror("segment name too long");

    const Slot& slot = holding(segment);
    const platform::FarPtr entry{entry_point(slot, procedure, type, segment), slot.load.seg};
    block.set_far(kEntry, entry);
    machine_.cpu().set(platform::cpu::DX, entry.seg);
    machine_.cpu().set(platform::cpu::AX, entry.off);
}

uint16_t CodeSegments::entry_point(const Slot& slot, const std::string& procedure,
                                   const std::string& type, const std::string& segment) {
    const Image image(machine_.memory(), slot);
    if (!image.header(kImage)) fatal_.saerror("wrong magic number in segment");
    uint16_t p = uint16_t(kChainStart + image.word(kFirstDisplacement));
    // Without a loop the chain visits each position of the image at most
    // once.
    for (uint32_t steps = 0; image.header(p); ++steps) {
        if (steps > image.bytes()) not_found(procedure, type, segment, "procedure chain loops");
        const uint16_t name = uint16_t(p + kHeaderName);
        if (const uint16_t n = image.matches(name, procedure)) {
            // The first header of that name decides, whatever follows.
            const uint16_t at = uint16_t(name + kCountedCharacters + n);
            const uint16_t t = image.matches(at, type);
            if (t == 0) fatal_.saerror("Type mismatch");
            return uint16_t(at + kCountedCharacters + t);
        }
        p = uint16_t(name + image.word(uint16_t(p + kHeaderDisplacement)));
    }
    not_found(procedure, type, segment, "procedure not found");
}

void CodeSegments::not_found(const std::string& procedure, const std::string& type,
                             const std::string& segment, const char* message) {
    const std::string detail = "\n" + procedure + ":" + type + " in " + segment + "\n";
    fatal_.after(out_, detail, message);
}

const CodeSegments::Slot& CodeSegments::holding(const std::string& name) {
    Slot* free = nullptr;
    for (Slot& s : slots_) {
        if (s.in_use && name == s.name.data()) return s;
        if (!s.in_use && !free) free = &s;
    }
    if (!free) fatal_.saerror("too many code segments");
    *free = load(name);
    return *free;
}

CodeSegments::Slot CodeSegments::load(const std::string& name) {
    // Without BRDIR the segments are looked for in the current folder.
    const std::optional<std::string> folder = support_.variable(kBrdir);
    const std::string path = (folder ? *folder + "\\" : std::string()) + name + kExtension;
    if (path.size() > kMaxPath) fatal_.after(out_, "cant open " + path + "\n", "segment path too long");
    const std::optional<uint16_t> handle = support_.open(path);
    if (!handle) fatal_.after(out_, "cant open " + path + "\n", "Segment not found");
    const std::optional<uint32_t> length = support_.length(*handle);
    if (!length) {
        support_.close(*handle);
        fatal_.after(out_, "cant open " + path + "\n", "Segment not found");
    }
    if (*length > kMaxFileBytes) {
        support_.close(*handle);
        fatal_.saerror("segment too big");
    }
    Slot slot;
    std::memcpy(slot.name.data(), name.data(), name.size());
    slot.image_bytes = uint16_t(*length);
    slot.load = support_.claimblock(uint16_t(kImage + slot.image_bytes));
    const std::optional<uint16_t> read =
        slot.image_bytes ? support_.read(*handle, {kImage, slot.load.seg}, slot.image_bytes)
                         : std::optional<uint16_t>(0);
    support_.close(*handle);
    // The length was measured a moment ago; a file that then yields less
    // is not loaded half.
    if (read != slot.image_bytes) fatal_.after(out_, "cant open " + path + "\n", "Segment not found");
    slot.in_use = true;
    return slot;
}

void CodeSegments::reset() {
    for (Slot& s : slots_) s.in_use = false;
}

void CodeSegments::release() {
    for (uint16_t i = 0; i < kSlots; ++i) {
        if (i == kKeptSlot || !slots_[i].in_use) continue;
        slots_[i].in_use = false;
        support_.dosfreeseg(slots_[i].load);
    }
}

}  // namespace linker
