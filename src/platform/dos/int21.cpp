// The INT 21h dispatcher: registers in, the C++ functions of the DOS, and
// results back in registers. Functions that report errors return with the
// carry flag set and the DOS error code in AX, and with carry clear on success.
#include <cstdio>
#include <ctime>
#include <sys/statvfs.h>
#include <sys/time.h>

#include "platform/dos/dos.h"

namespace platform::dos {

using namespace cpu;

// The program gets its flags from the copy the interrupt pushed, so a result flag has to be
// changed there and not in the CPU. SP must still be where the stub was entered: with SP at 0100h,
// the word changed is at SS:0104h.
void Dos::set_returned_flag(uint16_t flag, bool on) {
    Cpu& c = machine_.cpu();
    Memory& m = machine_.memory();
    // The stub's IRET pops IP, CS and then these flags.
    const uint16_t at = uint16_t(c.sp() + 4);
    const uint16_t flags = m.read16(c.ss(), at);
    m.write16(c.ss(), at, on ? uint16_t(flags | flag) : uint16_t(flags & ~flag));
}

// The error is also kept for function 59h. A later success through finish() does not clear it, so
// a program may ask after other calls have worked.
void Dos::fail(uint16_t error) {
    last_error_ = error;
    machine_.cpu().set(AX, error);
    set_carry(true);
}

namespace {

// Function 59h's class, suggested action and locus of an error.
struct ErrorDetails {
    uint8_t error_class, action, locus;
};

// An error without a case of its own is reported as class 13, unknown, with the advice to end
// cleanly.
ErrorDetails details_of(uint16_t error) {
    enum : uint8_t { kOutOfResource = 1, kAuthorization = 3, kSystemFailure = 6, kApplication = 7,
                     kNotFound = 8, kFormat = 9, kExists = 12, kUnknown = 13 };
    enum : uint8_t { kAbortCleanly = 4, kAbortNow = 5, kAskUser = 3 };
    enum : uint8_t { kLocusUnknown = 1, kBlockDevice = 2, kMemory = 5 };
    switch (error) {
        case kFileNotFound:
        case kPathNotFound:
        case kNoMoreFiles: return {kNotFound, kAskUser, kBlockDevice};
        case kTooManyOpenFiles: return {kOutOfResource, kAbortCleanly, kLocusUnknown};
        case kAccessDenied: return {kAuthorization, kAskUser, kBlockDevice};
        case kArenaTrashed: return {kSystemFailure, kAbortNow, kMemory};
        case kNotEnoughMemory: return {kOutOfResource, kAbortCleanly, kMemory};
        case kInvalidBlock: return {kApplication, kAbortCleanly, kMemory};
        case kBadFormat: return {kFormat, kAskUser, kLocusUnknown};
        case kFileExists: return {kExists, kAskUser, kBlockDevice};
        case kSeekError: return {kApplication, kAbortCleanly, kBlockDevice};
        case kOk: return {0, 0, 0};
        case kInvalidFunction:
        case kInvalidHandle:
        case kBadEnvironment:
        case kInvalidAccess:
        case kInvalidData:
        case kInvalidDrive:
        case kCurrentDirectory: return {kApplication, kAbortCleanly, kLocusUnknown};
        default: return {kUnknown, kAbortCleanly, kLocusUnknown};
    }
}

}  // namespace

// Does not go through finish(): the code in AX is the answer here and not a failure, so the carry
// flag and last_error_ stay as they are.
void Dos::extended_error() {
    Cpu& c = machine_.cpu();
    const ErrorDetails d = details_of(last_error_);
    c.set(AX, last_error_);
    c.set(BH, d.error_class);
    c.set(BL, d.action);
    c.set(CH, d.locus);
}

// Function 29h: parses the text at DS:SI into the FCB at ES:DI. The work is done on a copy by the
// free function of the same name; this one moves data between memory and registers.
void Dos::parse_file_name() {
    Cpu& c = machine_.cpu();
    Memory& m = machine_.memory();
    const uint8_t flags = c.al();
    std::string text;
    for (uint16_t i = 0; i < 128; ++i) {  // a file name fits a command line
        const uint8_t ch = m.read8(c.ds(), uint16_t(c.si() + i));
        // The terminator is copied too, so the parser sees where the text ends.
        text += char(ch);
        if (ch == 0 || ch == 0x0D) break;
    }
    const ParsedFileName p = dos::parse_file_name(text, flags);
    const uint16_t es = c.es(), di = c.di();
    // A part missing from the text is still written, as the default drive or as the parser's
    // filler, unless its keep flag is set. With the flag set, the FCB's own value stays.
    if (!(flags & parse_flags::kKeepDrive) || p.drive_given)
        m.write8(es, uint16_t(di + fcb::kDrive), p.drive_given ? p.drive : 0);
    if (!(flags & parse_flags::kKeepName) || p.name_given)
        for (uint16_t k = 0; k < 8; ++k) m.write8(es, uint16_t(di + fcb::kName + k), uint8_t(p.name[k]));
    if (!(flags & parse_flags::kKeepExtension) || p.extension_given)
        for (uint16_t k = 8; k < 11; ++k) m.write8(es, uint16_t(di + fcb::kName + k), uint8_t(p.name[k]));
    // Read back from the FCB and not taken from the parser, so that wildcards in a name or
    // extension that was kept count as well.
    FcbName result;
    m.read_block(linear(es, uint16_t(di + fcb::kName)), result.data(), result.size());
    // SI moves past the text used, so a program can call again for the next name on its command
    // line.
    c.set(SI, uint16_t(c.si() + p.end));
    // An invalid drive outranks wildcards. The function answers in AL alone and leaves the carry
    // flag as it was.
    c.set(AL, uint8_t(!p.drive_valid() ? 0xFF : has_wildcards(result) ? 0x01 : 0x00));
}

// The common end of the functions that report through carry. Results in other registers are set
// before it; on failure it overwrites AX with the error.
void Dos::finish(uint16_t error) {
    if (error == kOk)
        set_carry(false);
    else
        fail(error);
}

void Dos::unsupported() {
    char text[64];
    // The message is built first, because fail() overwrites AX and the function number in AH with
    // it.
    snprintf(text, sizeof text, "unsupported DOS function %02Xh", machine_.cpu().ah());
    diagnostics_(text);
    fail(kInvalidFunction);
}

// The offset wraps within the segment, as on the 8086. The count ends the loop when the segment
// holds no zero byte, after 65535 characters.
std::string Dos::read_asciiz(uint16_t seg, uint16_t off) const {
    std::string s;
    for (uint16_t i = 0; i < 0xFFFF; ++i) {
        const uint8_t c = machine_.memory().read8(seg, uint16_t(off + i));
        if (c == 0) break;
        s += char(c);
    }
    return s;
}

void Dos::write_stdout(const uint8_t* bytes, size_t n) {
    // Through handle 1, so that output redirected to a file goes there.
    write(1, std::span<const uint8_t>(bytes, n));
}

void Dos::int21() {
    Cpu& c = machine_.cpu();
    Memory& m = machine_.memory();
    const auto ds_dx = [&] { return read_asciiz(c.ds(), c.dx()); };
    // AX is loaded only on success; on failure finish() puts the error there.
    const auto result16 = [&](const Result<uint16_t>& r) {
        if (r.ok()) c.set(AX, r.value);
        finish(r.error);
    };
    switch (c.ah()) {
        case 0x00: terminate(0);
        case 0x01:
        case 0x07:
        case 0x08: c.set(AL, uint8_t(console_char())); break;
        case 0x02: {
            const uint8_t ch = c.get(DL);
            write_stdout(&ch, 1);
            c.set(AL, ch);
            break;
        }
        case 0x06: {
            // DL is either the character to write or FFh, which asks for input, so FFh itself
            // cannot be written by this function.
            if (c.get(DL) != 0xFF) {
                const uint8_t ch = c.get(DL);
                write_stdout(&ch, 1);
                c.set(AL, ch);
            } else if (input_->ready()) {
                c.set(AL, uint8_t(console_char()));
                // ZF tells a character from none, which AL cannot do alone: a zero byte read and
                // no input both give 0. The input is asked first, so this function does not wait
                // for a key.
                set_returned_flag(ZF, false);
            } else {
                c.set(AL, uint8_t(0));
                set_returned_flag(ZF, true);
            }
            break;
        }
        case 0x09: {
            std::vector<uint8_t> text;
            // Collected first and written in one call. Without a "$" the text ends after 65535
            // bytes, the offset wrapping within the segment.
            for (uint16_t i = 0; i < 0xFFFF; ++i) {
                const uint8_t ch = m.read8(c.ds(), uint16_t(c.dx() + i));
                if (ch == '$') break;
                text.push_back(ch);
            }
            write_stdout(text.data(), text.size());
            c.set(AL, uint8_t('$'));
            break;
        }
        case 0x0A: buffered_input(c.ds(), c.dx()); break;
        case 0x0B: c.set(AL, uint8_t(input_->ready() ? 0xFF : 0x00)); break;
        case 0x0C: {
            // Input already taken into the line buffer is dropped first, so the function run next
            // cannot be served from it.
            console_line_.clear();
            console_line_pos_ = 0;
            const uint8_t then = c.al();
            // Only the input functions may follow; with another number in AL the call just clears
            // the buffer.
            if (then == 0x01 || then == 0x06 || then == 0x07 || then == 0x08 || then == 0x0A) {
                c.set(AH, then);
                // The inner call uses the same registers and stack frame, so its AL result and a
                // ZF set for function 06h reach the program. AH is put back afterwards.
                int21();
                c.set(AH, uint8_t(0x0C));
            }
            break;
        }
        case 0x0D: break;  // disk reset: every write has reached the host already
        case 0x0E: c.set(AL, uint8_t(3)); break;  // drives A: to C:; C: stays current
        case 0x19: c.set(AL, uint8_t(2)); break;  // C:
        // FarPtr takes the offset first, so {DX, DS} is DS:DX; functions 25h, 3Fh and 40h build
        // theirs the same way.
        case 0x1A: dta_ = {c.dx(), c.ds()}; break;
        case 0x29: parse_file_name(); break;
        case 0x25: set_vector(c.al(), {c.dx(), c.ds()}); break;
        case 0x2A:
        case 0x2C: {
            timeval tv;
            // Date and time share one reading of the host clock, turned into local time. AH still
            // holds the function number when it is tested, as nothing has been written to AX yet.
            gettimeofday(&tv, nullptr);
            const time_t now = tv.tv_sec;
            tm local;
            localtime_r(&now, &local);
            if (c.ah() == 0x2A) {
                c.set(CX, uint16_t(local.tm_year + 1900));
                c.set(DH, uint8_t(local.tm_mon + 1));
                c.set(DL, uint8_t(local.tm_mday));
                c.set(AL, uint8_t(local.tm_wday));
            } else {
                c.set(CH, uint8_t(local.tm_hour));
                c.set(CL, uint8_t(local.tm_min));
                // The host may report second 60 for a leap second, while DOS programs expect 0 to
                // 59.
                c.set(DH, uint8_t(std::min(local.tm_sec, 59)));
                // Hundredths of a second: 987654 microseconds give 98.
                c.set(DL, uint8_t(tv.tv_usec / 10000));
            }
            break;
        }
        case 0x2F:
            c.set(ES, dta_.seg);
            c.set(BX, dta_.off);
            break;
        case 0x30:
            c.set(AL, kVersionMajor);
            c.set(AH, kVersionMinor);
            c.set(BX, uint16_t(0xFF00));  // OEM FFh, no serial number
            c.set(CX, uint16_t(0));
            break;
        case 0x33:
            switch (c.al()) {
                case 0x00: c.set(DL, uint8_t(0)); break;  // Ctrl-Break checking off
                // The setting in DL is accepted but not stored, so subfunction 00h goes on
                // answering off.
                case 0x01: break;
                case 0x05: c.set(DL, uint8_t(3)); break;  // started from C:
                case 0x06:
                    // The major version goes in BL and the minor in BH, the same order as AL and
                    // AH in function 30h.
                    c.set(BX, uint16_t(kVersionMajor | (kVersionMinor << 8)));
                    c.set(DX, uint16_t(0));
                    break;
                default: c.set(AL, uint8_t(0xFF)); break;
            }
            break;
        case 0x35: {
            const FarPtr v = get_vector(c.al());
            c.set(ES, v.seg);
            c.set(BX, v.off);
            break;
        }
        case 0x36: {
            const uint8_t drive = c.get(DL);
            struct statvfs fs;
            // Drive 0 is the current one, which is C:, and 3 is C: by number. Failure is shown by
            // FFFFh in AX, without carry or an error code.
            if ((drive != 0 && drive != 3) || statvfs(drive_.host_folder().c_str(), &fs) != 0) {
                c.set(AX, uint16_t(0xFFFF));
                break;
            }
            // 32 KiB clusters of 64 sectors of 512 bytes, counts capped at FFFFh.
            const uint64_t cluster = 32768;
            c.set(AX, uint16_t(64));
            c.set(CX, uint16_t(512));
            // The products are taken in 64 bits and capped: 1 GiB free gives 32768 clusters, while
            // 2 GiB would give 65536 and is reported as 65535. Without the cap it would wrap to 0,
            // a full disk.
            c.set(BX, uint16_t(std::min<uint64_t>(uint64_t(fs.f_bavail) * fs.f_frsize / cluster, 0xFFFF)));
            c.set(DX, uint16_t(std::min<uint64_t>(uint64_t(fs.f_blocks) * fs.f_frsize / cluster, 0xFFFF)));
            break;
        }
        case 0x39: finish(make_folder(ds_dx())); break;
        case 0x3A: finish(remove_folder(ds_dx())); break;
        case 0x3B: finish(change_folder(ds_dx())); break;
        case 0x3C: result16(create(ds_dx(), c.cx())); break;
        case 0x3D: result16(open(ds_dx(), c.al())); break;
        case 0x3E: finish(close(c.bx())); break;
        case 0x3F: result16(read_memory(c.bx(), {c.dx(), c.ds()}, c.cx())); break;
        case 0x40: result16(write_memory(c.bx(), {c.dx(), c.ds()}, c.cx())); break;
        case 0x41: finish(remove(ds_dx())); break;
        case 0x42: {
            if (c.al() > 2) {
                fail(kInvalidFunction);
                break;
            }
            // CX is the high half and the whole is signed, so a program can seek backwards:
            // CX=FFFFh with DX=FFF0h is -16.
            const int32_t offset = int32_t((uint32_t(c.cx()) << 16) | c.dx());
            Result<uint32_t> r = seek(c.bx(), offset, SeekOrigin(c.al()));
            if (r.ok()) {
                // The new position comes back in DX:AX, the high half in DX.
                c.set(AX, uint16_t(r.value));
                c.set(DX, uint16_t(r.value >> 16));
            }
            finish(r.error);
            break;
        }
        case 0x43:
            if (c.al() == 0x00) {
                Result<uint16_t> a = attributes(ds_dx());
                if (a.ok()) c.set(CX, a.value);
                finish(a.error);
            } else if (c.al() == 0x01) {
                finish(set_attributes(ds_dx(), c.cx()));
            } else {
                fail(kInvalidFunction);
            }
            break;
        case 0x44: {
            // Looked up before the subfunction is known. An error matters only to the cases that
            // pass it on; 08h takes a drive in BL, not a handle, and ignores it.
            Result<uint16_t> info = device_info(c.bx());
            switch (c.al()) {
                case 0x00:
                    if (info.ok()) c.set(DX, info.value);
                    finish(info.error);
                    break;
                case 0x01: finish(set_device_info(c.bx(), c.dx())); break;  // raw or cooked
                case 0x06:  // input status
                    // A file always answers ready, even at its end; only a device asks the console
                    // input.
                    if (info.ok())
                        c.set(AL, uint8_t(!(info.value & device_info::kDevice) || input_->ready() ? 0xFF : 0x00));
                    finish(info.error);
                    break;
                case 0x07:  // output status: always ready
                    if (info.ok()) c.set(AL, uint8_t(0xFF));
                    finish(info.error);
                    break;
                case 0x08:  // removable media: drive C: is fixed
                    if (c.get(BL) == 0 || c.get(BL) == 3) {
                        // The answer 1 in AX means fixed, 0 would mean removable.
                        c.set(AX, uint16_t(1));
                        finish(kOk);
                    } else {
                        fail(kInvalidDrive);
                    }
                    break;
                default: unsupported(); break;
            }
            break;
        }
        case 0x45: result16(duplicate(c.bx())); break;
        case 0x46: finish(force_duplicate(c.bx(), c.cx())); break;
        case 0x47: {
            if (c.get(DL) != 0 && c.get(DL) != 3) {
                fail(kInvalidDrive);
                break;
            }
            // The caller's buffer has 64 bytes, so the path is cut to 63 characters to leave room
            // for the zero that the last round of the loop writes.
            const std::string folder = current_folder().substr(0, 63);
            for (size_t i = 0; i <= folder.size(); ++i)
                m.write8(c.ds(), uint16_t(c.si() + i), i < folder.size() ? uint8_t(folder[i]) : 0);
            c.set(AX, uint16_t(0x0100));
            finish(kOk);
            break;
        }
        case 0x48: {
            Allocation a = allocate(c.bx());
            if (a.ok()) {
                c.set(AX, a.segment);
            } else if (a.error == kNotEnoughMemory) {
                // The largest free block goes in BX, so a program can ask for FFFFh paragraphs to
                // learn what is left, then ask again for that much.
                c.set(BX, a.largest);
            }
            finish(a.error);
            break;
        }
        case 0x49: finish(free(c.es())); break;
        case 0x4A: {
            Allocation a = resize(c.es(), c.bx());
            // BX is changed only when memory is short; after other errors it keeps the size asked
            // for.
            if (!a.ok() && a.error == kNotEnoughMemory) c.set(BX, a.largest);
            finish(a.error);
            break;
        }
        case 0x4B: exec_from_8086(); break;
        case 0x4C: terminate(c.al());
        case 0x4D: c.set(AX, take_return_code()); break;
        case 0x50: set_current_psp(c.bx()); break;
        case 0x51:
        case 0x62: c.set(BX, current_psp_); break;
        case 0x4E:
        case 0x4F: {
            // Only CL counts as the attributes for find first. Find next takes no registers, as
            // its state is in the DTA.
            const uint16_t e = c.ah() == 0x4E ? find_first(ds_dx(), uint8_t(c.cx())) : find_next();
            if (e == kOk) c.set(AX, uint16_t(0));
            finish(e);
            break;
        }
        case 0x56: finish(rename(ds_dx(), read_asciiz(c.es(), c.di()))); break;
        case 0x57:
            if (c.al() == 0x00) {
                Result<DosStamp> t = file_time(c.bx());
                if (t.ok()) {
                    c.set(CX, t.value.time);
                    c.set(DX, t.value.date);
                }
                finish(t.error);
            } else if (c.al() == 0x01) {
                finish(set_file_time(c.bx(), {c.dx(), c.cx()}));
            } else {
                fail(kInvalidFunction);
            }
            break;
        case 0x59: extended_error(); break;
        case 0x5A: {
            std::string made;
            Result<uint16_t> h = create_temporary(ds_dx(), c.cx(), made);
            // Written before result16() sets AX, and only on success, so after an error the
            // caller's path is unchanged. The last round adds the closing zero.
            if (h.ok())  // the name goes behind the folder the caller gave
                for (size_t i = 0; i <= made.size(); ++i)
                    m.write8(c.ds(), uint16_t(c.dx() + i), i < made.size() ? uint8_t(made[i]) : 0);
            result16(h);
            break;
        }
        case 0x5B: result16(create_new(ds_dx(), c.cx())); break;
        case 0x58:
            if (c.al() == 0x00) {
                // Gives back what subfunction 01h recorded, so a program can save the strategy and
                // restore it later.
                c.set(AX, uint16_t(allocation_strategy_));
                finish(kOk);
            } else if (c.al() == 0x01) {
                allocation_strategy_ = c.get(BL);  // recorded; allocation stays first fit
                finish(kOk);
            } else {
                fail(kInvalidFunction);
            }
            break;
        case 0x68: finish(commit(c.bx())); break;
        default: unsupported(); break;
    }
}

}  // namespace platform::dos
