// The PC's MS-DOS: processes with their PSPs, the memory arena, file handles
// on drive C:, console input and output, and INT 21h over the same code.
//
// The run-time system calls these functions directly, so the error codes it
// sees are the ones 8086 code gets from INT 21h. Every call acts for the
// current process: blocks it obtains belong to that process, handles are
// numbers in that process's handle table.
//
// Process model. A child runs inside exec(): the parent's registers are
// saved, the child runs in a nested machine.run(), and when the child ends
// (INT 21h 4Ch or 00h, INT 20h, or terminate() from a host routine, all of
// which throw ProcessExit) exec() catches the exit, closes the child's
// handles, frees its blocks, restores the parent's registers and returns the
// return code. A C++ program such as the run-time system's host is a process
// too: create_host_process() gives it a PSP with no 8086 code behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/dos/arena.h"
#include "platform/dos/drive.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/dos_time.h"
#include "platform/dos/find.h"
#include "platform/dos/layout.h"
#include "platform/line_ends.h"
#include "platform/machine.h"

namespace platform::dos {

// How a process ended, as function 4Dh reports it in AH.
enum class ExitKind : uint8_t { Normal = 0, Break = 1, CriticalError = 2, Resident = 3 };

// Thrown to end the current process; the exec() that started it catches it.
// Host routines may let it pass through them (it is no std::exception, so
// catch-alls for errors do not swallow it by accident).
struct ProcessExit {
    uint8_t code = 0;
    ExitKind kind = ExitKind::Normal;
};

// A situation the PC cannot go on from (the CPU halted in a child with
// nothing to wake it, for instance).
struct DosFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class SeekOrigin : uint8_t { Start = 0, Current = 1, End = 2 };

// Device information word of function 44h/00h.
namespace device_info {
constexpr uint16_t kDevice = 0x0080;         // a character device, not a file
constexpr uint16_t kConsoleInput = 0x0001;
constexpr uint16_t kConsoleOutput = 0x0002;
constexpr uint16_t kEndOfFile = 0x0040;      // for a device: not at end of input
constexpr uint16_t kRaw = 0x0020;            // for a device: raw (binary) mode
constexpr uint16_t kDriveMask = 0x003F;      // for a file: drive number, 2 for C:
}  // namespace device_info

struct DosConfig {
    std::string drive_c = ".";    // host folder that is drive C:
    uint16_t memory_top = 0xA000; // first paragraph above conventional memory
    // Host files that what is written to AUX and PRN is appended to; empty:
    // the text goes nowhere.
    std::string aux_file{};
    std::string printer_file{};
    // Text written to the host's standard output or error while they are
    // regular files ends its lines with LF alone (LineEnds); else the bytes
    // go as they are. (While they are devices the console does the same.)
    bool host_line_ends = false;
};

class Dos {
public:
    // Installs the DOS on `machine`: its stubs in the DOS segment, vectors
    // 00h and 20h to 3Fh, and an empty arena. Throws std::system_error when
    // the drive folder, or a file named for AUX or PRN, cannot be opened.
    Dos(Machine& machine, const DosConfig& config);
    ~Dos();
    Dos(const Dos&) = delete;
    Dos& operator=(const Dos&) = delete;

    Machine& machine() { return machine_; }
    Arena& arena() { return arena_; }
    Drive& drive() { return drive_; }

    // --- console -------------------------------------------------------
    // The console behind handles 0 to 2 while they are devices, and behind
    // the console functions. By default the host's own descriptors 0, 1, 2.
    // The objects must outlive the Dos; nullptr restores the default.
    void set_console(ConsoleInput* input, ConsoleOutput* output);
    ConsoleInput& console_input() { return *input_; }
    ConsoleOutput& console_output() { return *output_; }

    // Messages about what the DOS does not provide ("unsupported DOS
    // function 5Ah"). By default written to the host's standard error as
    // "brindle: <message>".
    void set_diagnostics(std::function<void(const std::string&)> sink);

    // --- processes -----------------------------------------------------
    // Makes the calling C++ program a DOS process and the current one: an
    // environment block from `environment` ("NAME=value" strings) and a PSP
    // whose handles 0, 1 and 2 are the host's standard streams and 3 and 4
    // the devices AUX and PRN (or, when a process exists, a copy of its
    // handles). Returns the PSP segment, or throws std::runtime_error when
    // memory is short.
    uint16_t create_host_process(const std::vector<std::string>& environment,
                                 std::string_view program_name = "HOST");
    uint16_t current_psp() const { return current_psp_; }
    // Function 50h.
    void set_current_psp(uint16_t psp) { current_psp_ = psp; }

    // Loads the program at a host path (a .COM image or an MZ executable,
    // told apart by content) as a child of the current process, runs it
    // until it ends and returns its return code as function 4Dh gives it
    // (AH how it ended, AL its code). The command tail is the text after the
    // program name (a leading space is the caller's business), at most 126
    // characters; its first two arguments fill the PSP's FCBs as file names. The environment is the list given (exec_inheriting: a
    // copy of the current process's). Errors: 2, 3, 5 for the file,
    // 8 for memory, 10 for an environment over 32 KiB, 11 for a damaged
    // executable, 13 for a tail that is too long.
    Result<uint16_t> exec(const std::string& host_path, std::string_view command_tail,
                          const std::vector<std::string>& environment);
    Result<uint16_t> exec_inheriting(const std::string& host_path, std::string_view command_tail);
    // The return code of a program ended by a divide overflow or by INT 23h
    // (DOS leaves it 0; FFh lets a host shell see that the program failed).
    static constexpr uint8_t kAbortCode = 0xFF;
    // Ends the current process from inside a host routine; never returns.
    [[noreturn]] void terminate(uint8_t code, ExitKind kind = ExitKind::Normal);
    // Function 4Dh: the return code of the last child that ended; reading it
    // clears it, as DOS does.
    uint16_t take_return_code();
    // Nesting depth of exec(): 0 while no child runs.
    size_t running_children() const { return children_.size(); }
    // Each running child holds host stack frames, so a program that keeps
    // starting itself would overflow the host's stack long before the 640 KiB
    // run out; past this depth exec refuses with error 8 (not enough memory).
    static constexpr size_t kMaxNesting = 64;

    FarPtr get_vector(uint8_t n) const { return machine_.vector(n); }
    void set_vector(uint8_t n, FarPtr p) { machine_.set_vector(n, p); }

    // --- memory (owned by the current process) ---------------------------
    Allocation allocate(uint16_t paragraphs);
    uint16_t free(uint16_t segment);
    Allocation resize(uint16_t segment, uint16_t paragraphs);
    Result<uint16_t> largest_free_block() { return arena_.largest_free(); }

    // --- files, by DOS path and by handle of the current process ----------
    // Open modes 0 to 2 (read, write, both); sharing bits 4 to 6 are
    // accepted, bit 7 keeps the handle from a child.
    Result<uint16_t> open(std::string_view dos_path, uint8_t mode);
    Result<uint16_t> create(std::string_view dos_path, uint16_t attributes = 0);
    // Function 5Bh: error 80 when the file exists.
    Result<uint16_t> create_new(std::string_view dos_path, uint16_t attributes = 0);
    // Function 5Ah: a new file with a made-up name in the folder `folder`
    // (a DOS path, ending in a backslash or not); `made` receives the
    // folder path with the new name appended, as DOS leaves it for the caller.
    Result<uint16_t> create_temporary(std::string_view folder, uint16_t attributes, std::string& made);
    Result<uint16_t> read(uint16_t handle, std::span<uint8_t> buffer);
    // Writes the bytes; an empty span truncates the file at its position.
    Result<uint16_t> write(uint16_t handle, std::span<const uint8_t> bytes);
    // The same with the buffer in emulated memory.
    Result<uint16_t> read_memory(uint16_t handle, FarPtr buffer, uint16_t count);
    Result<uint16_t> write_memory(uint16_t handle, FarPtr buffer, uint16_t count);
    uint16_t close(uint16_t handle);
    Result<uint32_t> seek(uint16_t handle, int32_t offset, SeekOrigin origin);
    uint16_t remove(std::string_view dos_path);
    uint16_t rename(std::string_view from, std::string_view to);
    // Function 68h: what was written through the handle reaches the disk
    // (the host's fsync); a device has nothing to commit.
    uint16_t commit(uint16_t handle);
    // Function 44h/00h: the device information word.
    Result<uint16_t> device_info(uint16_t handle);
    // Function 44h/01h: for a device, raw (binary) mode on or off as bit 5
    // of `info` says; a device in raw mode passes its bytes to the host as
    // they are, with no change of line ends.
    uint16_t set_device_info(uint16_t handle, uint16_t info);
    // Binary output for a handle, device or file: its bytes reach the host
    // exactly as they are, line ends too (the run-time system's raw writes).
    uint16_t set_binary(uint16_t handle, bool binary);
    // Writes the carriage returns that the line ends of the standard streams
    // hold back, at the end of the output.
    void finish_output();
    // Why the host first refused a write to standard output while it is a
    // regular file; "" while it has taken every one. (While it is a device,
    // the console keeps the same.)
    const std::string& standard_output_error() const { return output_error_; }
    Result<bool> is_device(uint16_t handle);
    // Functions 45h and 46h.
    Result<uint16_t> duplicate(uint16_t handle);
    uint16_t force_duplicate(uint16_t handle, uint16_t target);
    // Function 43h/00h: the attribute word of a file or folder.
    Result<uint16_t> attributes(std::string_view dos_path);
    // Function 43h/01h: the read-only bit is kept (as the host file's write
    // permission); archive, hidden and system are accepted and not kept.
    uint16_t set_attributes(std::string_view dos_path, uint16_t attributes);
    // Function 57h: a file's date and time in DOS form (the host file's
    // modification time), and setting them.
    Result<DosStamp> file_time(uint16_t handle);
    uint16_t set_file_time(uint16_t handle, DosStamp stamp);

    // --- directory search (functions 4Eh and 4Fh) on the current DTA ------
    uint16_t find_first(std::string_view dos_pattern, uint8_t attributes) {
        return search_.first(dos_pattern, attributes, dta_);
    }
    uint16_t find_next() { return search_.next(dta_); }
    FarPtr dta() const { return dta_; }
    void set_dta(FarPtr dta) { dta_ = dta; }

    // Function 59h: the code of the last INT 21h call that failed.
    uint16_t last_error() const { return last_error_; }

    // --- folders ----------------------------------------------------------
    std::string current_folder() const { return drive_.current_folder(); }
    uint16_t change_folder(std::string_view dos_path) { return drive_.change_folder(dos_path); }
    uint16_t make_folder(std::string_view dos_path);
    uint16_t remove_folder(std::string_view dos_path);

    // --- INT 21h ------------------------------------------------------------
    // The dispatcher that the INT 21h stub runs, with the registers of the
    // caller (the flags it returns with are at SS:SP+4).
    void int21();

private:
    struct SavedCpu;
    struct Child;
    // The two FCBs a parent passes to its child.
    struct Fcbs {
        uint8_t first[16];
        uint8_t second[20];
    };

    // Processes (process.cpp).
    uint16_t write_psp(uint16_t psp, uint16_t memory_top, uint16_t parent, uint16_t environment);
    void inherit_handles(uint16_t child, uint16_t parent);
    void close_all_handles(uint16_t psp);
    Result<uint16_t> build_environment(const std::vector<std::string>& variables,
                                       std::string_view program_path, uint16_t owner);
    std::vector<std::string> environment_of(uint16_t psp) const;
    std::vector<std::string> environment_at(uint16_t segment) const;
    Result<uint16_t> run_child(const std::vector<uint8_t>& file, const std::string& shown_path,
                               const std::vector<uint8_t>& tail, const std::vector<std::string>& env,
                               const Fcbs* fcbs = nullptr);
    void exec_from_8086();

    // Files by path and by handle (file_functions.cpp).
    Result<uint8_t> file_number(uint16_t handle);
    uint16_t process_psp() const;  // the current PSP; throws std::logic_error when there is none
    Result<uint16_t> free_handle_slot();
    Result<uint16_t> install_handle(const OpenFile& file, uint16_t slot);
    Result<uint16_t> open_resolved(std::string_view dos_path, int flags, uint8_t access, bool create);
    OpenFile named_device(NamedDevice d, uint8_t access) const;
    long console_read(uint8_t* out, size_t n);      // by lines, as from a device
    long console_read_raw(uint8_t* out, size_t n);  // bytes as they are, as from a file
    // False when the host refused the bytes.
    bool console_write(int stream, const uint8_t* bytes, size_t n, bool raw = false);

    // Console functions of INT 21h (console_io.cpp).
    int console_char();                  // next key, waiting, LF read as CR; Ctrl-Z at the end
    void buffered_input(uint16_t seg, uint16_t off);  // function 0Ah

    // INT 21h helpers (int21.cpp).
    void set_returned_flag(uint16_t flag, bool on);  // in the flags that IRET restores
    void set_carry(bool on) { set_returned_flag(cpu::CF, on); }
    void fail(uint16_t error);
    void finish(uint16_t error);  // carry clear on kOk, else fail(error)
    void unsupported();
    void write_stdout(const uint8_t* bytes, size_t n);
    std::string read_asciiz(uint16_t seg, uint16_t off) const;
    void parse_file_name();      // function 29h
    void extended_error();       // function 59h
    void divide_overflow();      // the default INT 0 handler

    Machine& machine_;
    Arena arena_;
    Drive drive_;
    FileTable files_;
    FileSearch search_;
    int aux_fd_ = -1;      // where AUX and PRN write; -1 for nowhere
    LineEnds stream_ends_[3];  // standard output and error as files
    std::string output_error_;
    int printer_fd_ = -1;
    std::unique_ptr<ConsoleInput> default_input_;
    std::unique_ptr<ConsoleOutput> default_output_;
    ConsoleInput* input_;
    ConsoleOutput* output_;
    bool host_line_ends_;
    std::function<void(const std::string&)> diagnostics_;
    std::vector<uint8_t> io_buffer_;     // staging for reads and writes of emulated memory
    std::vector<uint8_t> console_line_;  // the rest of a console line read by handle 0
    size_t console_line_pos_ = 0;
    bool console_ended_ = false;
    bool console_is_terminal_ = false;   // handle 0 of the host is a terminal: cooked input
    uint16_t last_error_ = kOk;
    uint32_t temporary_names_ = 0;       // names function 5Ah has made
    uint16_t current_psp_ = 0;
    FarPtr dta_{kDefaultDta, kDosSegment};
    uint16_t return_code_ = 0;
    uint8_t allocation_strategy_ = 0;
    std::vector<Child*> children_;  // the running exec() calls, innermost last
};

}  // namespace platform::dos
