// Processes: PSPs, environment blocks, exec in wait mode and termination.
#include "platform/dos/dos.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/fcb.h"
#include "platform/dos/loader.h"

namespace platform::dos {

using cpu::Reg16;
using cpu::SegReg;

// The CPU state of a parent while its child runs.
struct Dos::SavedCpu {
    // Indexed by the numeric values of Reg16 and SegReg, so take and restore agree by loop index
    // and run_child can pick out SP and SS by name.
    uint16_t regs[8];
    uint16_t sregs[4];
    uint16_t ip;
    uint16_t flags;

    static SavedCpu take(cpu::Cpu& c) {
        SavedCpu s{};
        for (int r = 0; r < 8; ++r) s.regs[r] = c.get(Reg16(r));
        for (int r = 0; r < 4; ++r) s.sregs[r] = c.get(SegReg(r));
        s.ip = c.ip();
        s.flags = c.flags();
        return s;
    }
    // Clearing the halt as well lets the parent go on executing whatever state the child left the
    // CPU in.
    void restore(cpu::Cpu& c) const {
        for (int r = 0; r < 8; ++r) c.set(Reg16(r), regs[r]);
        for (int r = 0; r < 4; ++r) c.set(SegReg(r), sregs[r]);
        c.set_ip(ip);
        c.set_flags(flags);
        c.clear_halt();
    }
};

// An entry of children_. The record is a local of run_child and the list holds only its address,
// so it must be popped before that call ends.
struct Dos::Child {
    uint16_t psp;
};

namespace {

// The name DOS keeps in a program's MCBs: the file name without folder and
// extension, upper case, at most 8 characters.
std::string mcb_name(std::string_view path) {
    size_t slash = path.find_last_of("/\\:");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Without a dot, find gives npos and the minimum is 8. "C:\TOOLS\LONGNAMED.EXE" becomes
    // "LONGNAME".
    base = base.substr(0, std::min(base.find('.'), size_t(8)));
    std::string s;
    for (char c : base) s += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    return s;
}

std::string hex_address(uint16_t seg, uint16_t off) {
    char text[16];
    snprintf(text, sizeof text, "%04X:%04X", seg, off);
    return text;
}

std::vector<uint8_t> tail_bytes(std::string_view tail) {
    return {tail.begin(), tail.end()};
}

// A program's file, read whole. Only a regular file is a program: a FIFO,
// a device or a folder is refused with error 5 rather than read (a FIFO
// would wait for a writer for ever).
Result<std::vector<uint8_t>> read_whole(int fd) {
    // The descriptor stays the caller's to close, on failure too.
    std::vector<uint8_t> data;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Result<std::vector<uint8_t>>::failure(kAccessDenied);
    // The callers open with O_NONBLOCK so that opening a FIFO cannot hang. Once the file is known
    // to be regular, the flag has done its work and is removed before reading.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal arrived before any data was read; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return Result<std::vector<uint8_t>>::failure(kAccessDenied);
        }
        if (n == 0) break;
        data.insert(data.end(), buffer, buffer + n);
        // Checked after each chunk, so a huge file is given up at most one buffer beyond the size
        // of emulated memory.
        if (data.size() > kMemorySize) return Result<std::vector<uint8_t>>::failure(kNotEnoughMemory);
    }
    return {std::move(data), kOk};
}

}  // namespace

// Clears the whole 256 bytes before filling them, so the command tail, the caller's FCBs and the
// inherited handles must be written after this call. The three vectors are copied as they stand
// now; run_child puts them back from this PSP when the program ends.
uint16_t Dos::write_psp(uint16_t psp, uint16_t memory_top, uint16_t parent, uint16_t environment) {
    Memory& m = machine_.memory();
    for (uint16_t i = 0; i < 0x100; ++i) m.write8(psp, i, 0);
    m.write8(psp, psp::kInt20, 0xCD);
    m.write8(psp, psp::kInt20 + 1, 0x20);
    m.write16(psp, psp::kMemoryTop, memory_top);
    m.write_far(psp, psp::kTerminateVector, get_vector(0x22));
    m.write_far(psp, psp::kBreakVector, get_vector(0x23));
    m.write_far(psp, psp::kErrorVector, get_vector(0x24));
    m.write16(psp, psp::kParent, parent);
    for (uint16_t i = 0; i < psp::kHandles; ++i) m.write8(psp, uint16_t(psp::kHandleTable + i), psp::kUnusedHandle);
    m.write16(psp, psp::kEnvironment, environment);
    m.write16(psp, psp::kHandleCount, psp::kHandles);
    // FarPtr takes the offset first, then the segment.
    m.write_far(psp, psp::kHandlePointer, {psp::kHandleTable, psp});
    m.write_far(psp, psp::kPreviousPsp, {0xFFFF, 0xFFFF});
    m.write8(psp, psp::kVersion, kVersionMajor);
    m.write8(psp, psp::kVersion + 1, kVersionMinor);
    m.write8(psp, psp::kDispatch, 0xCD);
    m.write8(psp, psp::kDispatch + 1, 0x21);
    m.write8(psp, psp::kDispatch + 2, 0xCB);
    // Two unopened FCBs: default drive, blank names.
    for (uint16_t i = 1; i <= 11; ++i) {
        // The loop starts at 1 because byte 0, the drive, is already 0 from the clearing above.
        m.write8(psp, uint16_t(psp::kFcb1 + i), ' ');
        m.write8(psp, uint16_t(psp::kFcb2 + i), ' ');
    }
    // Together with the zero length byte this is a valid empty command tail.
    m.write8(psp, psp::kTail, 0x0D);
    return psp;
}

// Lays out NUL-terminated strings, one more NUL, the word 0001h and the program's path with its
// NUL, then copies that into a new block owned by `owner`. For "A=B" and "C:\X.COM" this is 4 + 1
// + 2 + 9 = 16 bytes, one paragraph. The size limit is tested before allocating, so a failure
// leaves no block behind.
Result<uint16_t> Dos::build_environment(const std::vector<std::string>& variables,
                                        std::string_view program_path, uint16_t owner) {
    std::vector<uint8_t> block;
    for (const std::string& v : variables) {
        if (v.empty()) continue;  // an empty string would end the list early
        block.insert(block.end(), v.begin(), v.end());
        block.push_back(0);
    }
    if (block.empty()) block.push_back(0);  // an empty list still has its first NUL
    block.push_back(0);
    // A little-endian word 1: the count of strings that follow the variables, here just the
    // program's path.
    block.push_back(1);
    block.push_back(0);
    block.insert(block.end(), program_path.begin(), program_path.end());
    block.push_back(0);
    if (block.size() > kMaxEnvironment) return Result<uint16_t>::failure(kBadEnvironment);
    Allocation a = arena_.allocate(uint16_t((block.size() + 15) / 16), owner);
    if (!a.ok()) return Result<uint16_t>::failure(a.error);
    machine_.memory().write_block(linear(a.segment, 0), block.data(), block.size());
    return {a.segment, kOk};
}

std::vector<std::string> Dos::environment_of(uint16_t psp) const {
    return environment_at(machine_.memory().read16(psp, psp::kEnvironment));
}

// Reads strings up to the first empty one, so the program path behind the list is not returned.
// Segment 0 means no environment and gives an empty list. The limit stops the scan in a block with
// no end mark; a string cut off there is still kept.
std::vector<std::string> Dos::environment_at(uint16_t env) const {
    std::vector<std::string> vars;
    const Memory& m = machine_.memory();
    if (env == 0) return vars;
    uint32_t off = 0;
    while (off < kMaxEnvironment) {
        std::string s;
        while (off < kMaxEnvironment) {
            const uint8_t c = m.read8(linear(env, 0) + off);
            ++off;
            if (c == 0) break;
            s += char(c);
        }
        if (s.empty()) break;
        vars.push_back(std::move(s));
    }
    return vars;
}

// Copies open-file numbers into the same handle positions of the child. The child's PSP must have
// been written already, since positions that are skipped here keep the FFh set there.
void Dos::inherit_handles(uint16_t child, uint16_t parent) {
    Memory& m = machine_.memory();
    // Read through the far pointer, not at the PSP's fixed offset, so a table the parent has
    // placed elsewhere is followed. Of a larger table only the first 20 entries are passed on.
    const FarPtr table = m.read_far(parent, psp::kHandlePointer);
    const uint16_t count = std::min<uint16_t>(m.read16(parent, psp::kHandleCount), psp::kHandles);
    for (uint16_t h = 0; h < count; ++h) {
        const uint8_t n = m.read8(table.seg, uint16_t(table.off + h));
        OpenFile* f = n == psp::kUnusedHandle ? nullptr : files_.get(n);
        if (f == nullptr || !f->inherit) continue;
        // One reference per handle: two handles on the same file number count twice, matching the
        // release per handle in close_all_handles.
        files_.retain(n);
        m.write8(child, uint16_t(psp::kHandleTable + h), n);
    }
}

void Dos::close_all_handles(uint16_t psp) {
    Memory& m = machine_.memory();
    const FarPtr table = m.read_far(psp, psp::kHandlePointer);
    const uint16_t count = m.read16(psp, psp::kHandleCount);
    for (uint16_t h = 0; h < count && h < 255; ++h) {
        const uint8_t n = m.read8(table.seg, uint16_t(table.off + h));
        if (n == psp::kUnusedHandle) continue;
        files_.release(n);
        // Marking the entry unused means that a second pass over the table would not release the
        // same reference again.
        m.write8(table.seg, uint16_t(table.off + h), psp::kUnusedHandle);
    }
}

// Makes a PSP for the host program and leaves it as the current process, which run_child requires.
// With a process already current, the new one becomes its child and inherits its handles;
// otherwise it is its own parent and gets handles 0 to 4 afresh. Lack of memory is thrown as an
// exception, not returned as a DOS error.
uint16_t Dos::create_host_process(const std::vector<std::string>& environment,
                                  std::string_view program_name) {
    // A PSP block should be owned by its own segment, which is unknown until the allocation
    // returns. This owner is provisional and set_owner replaces it below.
    const uint16_t owner = current_psp_ ? current_psp_ : mcb::kSystem;
    Allocation block = arena_.allocate(psp::kParagraphs, owner);
    if (!block.ok()) throw std::runtime_error("no memory for the host's PSP");
    const uint16_t psp = block.segment;
    Result<uint16_t> env = build_environment(environment, program_name, psp);
    if (!env.ok()) {
        arena_.free(psp);
        throw std::runtime_error(env.error == kBadEnvironment ? "environment larger than 32 KiB"
                                                              : "no memory for the host's environment");
    }
    arena_.set_owner(psp, psp);
    arena_.set_name(psp, mcb_name(program_name));
    arena_.set_name(env.value, mcb_name(program_name));
    const uint16_t parent = current_psp_ ? current_psp_ : psp;
    // The block is nothing but the PSP, so the first segment beyond it is psp + 10h.
    write_psp(psp, uint16_t(psp + psp::kParagraphs), parent, env.value);
    if (current_psp_ != 0) {
        inherit_handles(psp, current_psp_);
    } else {
        // Handles 0, 1 and 2: the host's standard streams. Standard input is
        // the console only on a terminal; from a file or a pipe it is read
        // byte for byte, as DOS reads a redirected file.
        console_is_terminal_ = isatty(0);
        for (int s = 0; s < 3; ++s) {
            struct stat st;
            OpenFile f;
            f.fd = s;
            f.stream = s;
            // Output counts as a device unless it is known to be a regular file, so a pipe, or a
            // stream on which fstat fails, is a device too.
            f.device = s == 0 ? console_is_terminal_ : fstat(s, &st) != 0 || !S_ISREG(st.st_mode);
            f.access = s == 0 ? 0 : 1;
            f.name = s == 0 ? "stdin" : s == 1 ? "stdout" : "stderr";
            const int n = files_.add(f);
            // The table holds the number files_ gave out, which need not equal the handle.
            machine_.memory().write8(psp, uint16_t(psp::kHandleTable + s), uint8_t(n));
        }
        // Handles 3 and 4: AUX and PRN, open as DOS has them.
        machine_.memory().write8(psp, uint16_t(psp::kHandleTable + 3), uint8_t(files_.add(named_device(NamedDevice::Aux, 2))));
        machine_.memory().write8(psp, uint16_t(psp::kHandleTable + 4),
                                 uint8_t(files_.add(named_device(NamedDevice::Printer, 2))));
    }
    current_psp_ = psp;
    return psp;
}

// Runs a program named by a host path. It reads the file, works out the path the program will see,
// prepares the two FCBs and hands over to run_child. A tail of more than 126 characters is refused
// here, whereas run_child would cut it.
Result<uint16_t> Dos::exec(const std::string& host_path, std::string_view command_tail,
                           const std::vector<std::string>& environment) {
    if (command_tail.size() > psp::kMaxTail) return Result<uint16_t>::failure(kInvalidData);
    int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved at once, because the stat below may overwrite errno.
        const int err = errno;
        // As DOS tells them apart: a missing file, or a missing folder on the way.
        const size_t slash = host_path.find_last_of('/');
        // "/a/prog" gives "/a/", and a bare "prog" gives the current folder.
        const std::string folder = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
        struct stat st;
        const bool folder_there = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return Result<uint16_t>::failure(Drive::error_from_errno(err, folder_there));
    }
    Result<std::vector<uint8_t>> file = read_whole(fd);
    ::close(fd);
    if (!file.ok()) return Result<uint16_t>::failure(file.error);
    // The program's own path as it sees it: its DOS path when it lies on
    // drive C:, else the host path.
    std::string shown = host_path;
    char real_file[PATH_MAX];
    char real_drive[PATH_MAX];
    // Both paths are resolved first, so symbolic links and ".." do not affect the comparison. If
    // either cannot be resolved, the host path is kept.
    if (realpath(host_path.c_str(), real_file) && realpath(drive_.host_folder().c_str(), real_drive)) {
        std::string f = real_file, d = real_drive;
        // Without the closing slash a drive folder "/data/c" would also match "/data/cd/x.exe".
        if (d.back() != '/') d += '/';
        if (f.compare(0, d.size(), d) == 0) {
            // With the drive at "/data/c", the file "/data/c/games/play.exe" is shown as
            // "C:\GAMES\PLAY.EXE".
            shown = "C:\\" + f.substr(d.size());
            for (char& c : shown) c = c == '/' ? '\\' : (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        }
    }
    // The first two arguments as file names in the PSP's FCBs, as the
    // command interpreter leaves them.
    Fcbs fcbs{};
    // Carries over from one argument to the next. In "IN.TXT OUT.TXT" the first runs from 0 to 6
    // and the second from 7 to 14. When arguments run out, an empty string is parsed.
    size_t at = 0;
    for (int k = 0; k < 2; ++k) {
        uint8_t* fcb_bytes = k == 0 ? fcbs.first : fcbs.second;
        while (at < command_tail.size() && (command_tail[at] == ' ' || command_tail[at] == '\t')) ++at;
        const size_t end = std::min(command_tail.find_first_of(" \t", at), command_tail.size());
        const ParsedFileName p = dos::parse_file_name(command_tail.substr(at, end - at), parse_flags::kSkipSeparators);
        fcb_bytes[fcb::kDrive] = p.drive;
        std::copy(p.name.begin(), p.name.end(), fcb_bytes + fcb::kName);
        at = end;
    }
    return run_child(file.value, shown, tail_bytes(command_tail), environment, &fcbs);
}

// The child gets a new block built from the current process's strings, so later changes by either
// one do not reach the other.
Result<uint16_t> Dos::exec_inheriting(const std::string& host_path, std::string_view command_tail) {
    return exec(host_path, command_tail, environment_of(current_psp_));
}

// The common path of exec and exec_from_8086: loads the image, runs it to its end and only then
// returns, with the exit code in the low byte and the kind of exit in the high byte. Error returns
// come before the CPU or the current process is changed, and free what was allocated. With null
// `fcbs` the blank ones from write_psp stay.
Result<uint16_t> Dos::run_child(const std::vector<uint8_t>& file, const std::string& shown_path,
                                const std::vector<uint8_t>& tail, const std::vector<std::string>& env,
                                const Fcbs* fcbs) {
    using R = Result<uint16_t>;
    if (current_psp_ == 0) throw std::logic_error("exec without a current DOS process");
    // Each running child occupies a nested run_child and machine_.run() on the host's stack, so
    // the depth is bounded.
    if (children_.size() >= kMaxNesting) return R::failure(kNotEnoughMemory);
    Result<ImagePlan> plan = plan_image(file);
    if (!plan.ok()) return R::failure(plan.error);
    // Allocated before the largest free block is measured: a .COM program asks for all there is,
    // which would leave no room for its environment. The child's segment is still unknown, so
    // kSystem stands in as owner.
    Result<uint16_t> environment = build_environment(env, shown_path, mcb::kSystem);
    if (!environment.ok()) return R::failure(environment.error);
    Result<uint16_t> largest = arena_.largest_free();
    if (!largest.ok() || largest.value < plan.value.min_paragraphs) {
        arena_.free(environment.value);
        return R::failure(largest.ok() ? uint16_t(kNotEnoughMemory) : largest.error);
    }
    // With 9000h paragraphs free, a wish for FFFFh gets 9000h and a wish for 200h gets 200h.
    const uint16_t size = std::min(largest.value, plan.value.want_paragraphs);
    Allocation block = arena_.allocate(size, mcb::kSystem);
    if (!block.ok()) {
        arena_.free(environment.value);
        return R::failure(block.error);
    }
    const uint16_t child = block.segment;
    Result<StartRegisters> start = place_image(machine_.memory(), file, plan.value, child, size);
    if (!start.ok()) {
        arena_.free(child);
        arena_.free(environment.value);
        return R::failure(start.error);
    }
    const std::string name = mcb_name(shown_path);
    // From here on both blocks belong to the child, which is how free_owned_by finds them when it
    // ends.
    arena_.set_owner(child, child);
    arena_.set_owner(environment.value, child);
    arena_.set_name(child, name);
    arena_.set_name(environment.value, name);

    Memory& m = machine_.memory();
    const uint16_t parent = current_psp_;
    write_psp(child, uint16_t(child + size), parent, environment.value);
    // With the full 126 characters the CR lands at 81h + 7Eh = FFh, the last byte of the PSP.
    const size_t n = std::min<size_t>(tail.size(), psp::kMaxTail);
    m.write8(child, psp::kTailLength, uint8_t(n));
    for (size_t i = 0; i < n; ++i) m.write8(child, uint16_t(psp::kTail + i), tail[i]);
    m.write8(child, uint16_t(psp::kTail + n), 0x0D);
    if (fcbs != nullptr) {
        // The first FCB fills 5Ch to 6Bh. The second takes 20 bytes, 6Ch to 7Fh, and so stops just
        // before the tail's length byte.
        m.write_block(linear(child, psp::kFcb1), fcbs->first, 16);
        m.write_block(linear(child, psp::kFcb2), fcbs->second, 20);
    }
    inherit_handles(child, parent);

    cpu::Cpu& c = machine_.cpu();
    // Must be taken before the registers below are set for the child; the parent's PSP also
    // receives its SS:SP from this copy.
    const SavedCpu saved = SavedCpu::take(c);
    m.write_far(parent, psp::kSavedStack, {saved.regs[cpu::SP], saved.sregs[cpu::SS]});
    for (int r = 0; r < 8; ++r) c.set(Reg16(r), 0);
    c.set(cpu::DS, child);
    c.set(cpu::ES, child);
    c.set(cpu::SS, start.value.ss);
    c.set(cpu::SP, start.value.sp);
    c.set(cpu::CS, start.value.cs);
    c.set_ip(start.value.ip);
    c.set(cpu::DX, child);
    // AL and AH tell whether the FCBs' drives exist.
    const auto bad_drive = [&](uint16_t at) {
        const uint8_t d = m.read8(child, uint16_t(at + fcb::kDrive));
        return d != 0 && d != 3 ? 0xFF : 0x00;
    };
    // AL answers for the first FCB and AH for the second: drive 1 in the first and 0 in the second
    // gives AX = 00FFh.
    c.set(cpu::AX, uint16_t(bad_drive(psp::kFcb1) | (bad_drive(psp::kFcb2) << 8)));
    c.set_flags(cpu::IF);
    c.clear_halt();

    Child record{child};
    children_.push_back(&record);
    current_psp_ = child;
    const FarPtr parent_dta = dta_;
    dta_ = {psp::kTailLength, child};  // a new program's DTA is its PSP's second half
    ProcessExit exit;
    // Shared by the normal and the exceptional way out, so the parent's process state comes back
    // in both. Handles are closed first, while the child's memory, where write_psp put their
    // table, is still allocated.
    auto end_child = [&] {
        close_all_handles(child);
        if (arena_.free_owned_by(child) != kOk)
            diagnostics_("memory control blocks destroyed when a program ended");
        set_vector(0x22, m.read_far(child, psp::kTerminateVector));
        set_vector(0x23, m.read_far(child, psp::kBreakVector));
        set_vector(0x24, m.read_far(child, psp::kErrorVector));
        children_.pop_back();
        current_psp_ = parent;
        dta_ = parent_dta;
    };
    try {
        // The loop has no exit of its own. A program ends when terminate throws ProcessExit
        // through machine_.run().
        for (;;) {
            if (machine_.run() == cpu::StopReason::Halted)
                throw DosFault("the CPU halted at " + hex_address(c.cs(), c.ip()) + " with nothing to wake it");
            // A stop requested by someone else's nested run: carry on.
        }
    } catch (const ProcessExit& e) {
        exit = e;
    } catch (...) {
        // Other exceptions also undo the child, then travel on to the caller. The CPU keeps the
        // child's registers in that case, as restore is reached only after a ProcessExit.
        end_child();
        throw;
    }
    end_child();
    saved.restore(c);
    // Kind 3 with code 05h gives 0305h. The value stays in return_code_ until take_return_code
    // collects it.
    return_code_ = uint16_t((uint16_t(exit.kind) << 8) | exit.code);
    return {return_code_, kOk};
}

// Exec as called by a program: the path is at DS:DX and the parameter block at ES:BX. The file,
// environment, tail and FCBs are copied into host memory first, because run_child then writes to
// emulated memory. Errors are reported through fail instead of being returned.
void Dos::exec_from_8086() {
    cpu::Cpu& c = machine_.cpu();
    Memory& m = machine_.memory();
    if (c.al() != 0) {  // load without running, overlays
        unsupported();
        return;
    }
    Result<ResolvedPath> path = drive_.resolve(read_asciiz(c.ds(), c.dx()));
    if (!path.ok()) return fail(path.error);
    if (!path.value.exists) return fail(kFileNotFound);
    int fd = drive_.open_beneath(path.value.relative(), O_RDONLY | O_NONBLOCK);
    // open_beneath returns a negated errno, hence the sign change. The path has already been
    // resolved as existing, so its folder is taken to be there.
    if (fd < 0) return fail(Drive::error_from_errno(-fd, true));
    Result<std::vector<uint8_t>> file = read_whole(fd);
    ::close(fd);
    if (!file.ok()) return fail(file.error);

    const uint16_t block_seg = c.es(), block = c.bx();
    const uint16_t env_seg = m.read16(block_seg, uint16_t(block + exec_block::kEnvironment));
    const std::vector<std::string> env = env_seg == 0 ? environment_of(current_psp_) : environment_at(env_seg);
    const FarPtr tail_at = m.read_far(block_seg, uint16_t(block + exec_block::kTail));
    // The length byte comes from the program and can be up to 255; the cut to 126 leaves room for
    // the CR in the PSP.
    const uint8_t length = std::min<uint8_t>(m.read8(tail_at.address()), psp::kMaxTail);
    std::vector<uint8_t> tail(length);
    m.read_block(tail_at.address() + 1, tail.data(), length);
    Fcbs fcbs;
    m.read_block(m.read_far(block_seg, uint16_t(block + exec_block::kFcb1)).address(), fcbs.first, 16);
    m.read_block(m.read_far(block_seg, uint16_t(block + exec_block::kFcb2)).address(), fcbs.second, 20);

    std::string shown = "C:\\" + path.value.relative();
    for (char& ch : shown) ch = ch == '/' ? '\\' : (ch >= 'a' && ch <= 'z') ? char(ch - 32) : ch;
    Result<uint16_t> r = run_child(file.value, shown, tail, env, &fcbs);
    // Registers are the caller's again here: run_child restored them after the child, or had not
    // yet changed them if it failed.
    finish(r.error);
}

// Does not return to its caller. The innermost run_child catches the exception, so buffered output
// is flushed before the parent goes on.
void Dos::terminate(uint8_t code, ExitKind kind) {
    output_->flush();
    throw ProcessExit{code, kind};
}

// Hands the code out once; a second call gives 0 until another child has ended.
uint16_t Dos::take_return_code() {
    const uint16_t code = return_code_;
    return_code_ = 0;
    return code;
}

}  // namespace platform::dos
