// compiler-bench: how fast the compiler is, and how fast the code it makes.
//
//   compile      a generated 10 000-line program: the compiler alone in this
//                process (its phases up to the checker, and all of them), and
//                `brindle -c` as a whole run, start-up included
//   fib, sieve   the programs beside this file, in Brindle through brindle
//                and in C compiled by bcc -Md through brindle-pc, on the same
//                PC in the same run; each time is the best of several runs,
//                less the best run of an empty program of its kind (start-up
//                and end), and the ratio is Brindle's time over bcc's
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "program_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 10000;
constexpr int kCompileRounds = 20;
constexpr int kRuns = 7;

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs a program in `folder` with standard output into a file; the time of
// the whole run and what it wrote.
struct Run {
    double seconds = 0;
    std::string out;
    int code = -1;
};

Run run(const fs::path& folder, const std::vector<std::string>& argv) {
    const fs::path out = folder / ".out";
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(fd, 1);
        dup2(null, 2);
        setenv("BRINDLE_TERMINAL", "off", 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Run r;
    r.seconds = seconds_since(t0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    return r;
}

Run best(const fs::path& folder, const std::vector<std::string>& argv) {
    Run b = run(folder, argv);
    for (int i = 1; i < kRuns; ++i) {
        Run r = run(folder, argv);
        if (r.seconds < b.seconds) b = r;
    }
    return b;
}

std::string last_line(const std::string& out) {
    std::string s = out;
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const size_t nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

void compile_speed(const fs::path& folder) {
    const std::string text = bench::generated_program(kLines);
    std::ofstream(folder / "generated.b", std::ios::binary) << text;

    compiler::Options check;
    check.check_only = true;
    compiler::Options all;
    double best_check = 1e9, best_all = 1e9;
    bool checked_ok = true;
    std::string all_note;
    for (int i = 0; i < kCompileRounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        const compiler::Compilation c = compiler::compile("generated.b", text, check);
        best_check = std::min(best_check, seconds_since(t0));
        checked_ok = checked_ok && c.ok;
        t0 = std::chrono::steady_clock::now();
        const compiler::Compilation a = compiler::compile("generated.b", text, all);
        best_all = std::min(best_all, seconds_since(t0));
        all_note = a.ok ? std::to_string(a.code.size()) + " bytes of code"
                        : "its code is more than one 64 KiB segment holds";
    }
    if (!checked_ok) std::printf("the generated program has compile errors!\n");
    std::printf("compile, lexer to checker  %9.0f lines/s  (%d lines, %.2f ms)\n", kLines / best_check, kLines,
                best_check * 1e3);
    std::printf("compile, all phases        %9.0f lines/s  (%.2f ms; %s)\n", kLines / best_all, best_all * 1e3,
                all_note.c_str());
    const Run r = best(folder, {std::string(BRINDLE_BIN) + "/brindle", "-c", "generated.b"});
    std::printf("brindle -c, whole run      %9.1f ms       (exit code %d)\n", r.seconds * 1e3, r.code);
}

void code_speed(const fs::path& folder) {
    for (const char* p : {"fib", "sieve", "empty"})
        fs::copy_file(fs::path(COMPILER_BENCH_SOURCES) / (std::string(p) + ".b"), folder / (std::string(p) + ".b"),
                      fs::copy_options::overwrite_existing);
    const std::string brindle = std::string(BRINDLE_BIN) + "/brindle";
    const Run empty_b = best(folder, {brindle, "empty.b"});
#ifdef BCC_PROGRAMS
    const std::string pc = std::string(BRINDLE_BIN) + "/brindle-pc";
    for (const char* p : {"fib", "sieve", "empty"})
        fs::copy_file(fs::path(BCC_PROGRAMS) / (std::string(p) + ".com"), folder / (std::string(p) + ".com"),
                      fs::copy_options::overwrite_existing);
    const Run empty_c = best(folder, {pc, "empty.com"});
#endif
    for (const char* p : {"fib", "sieve"}) {
        const Run b = best(folder, {brindle, std::string(p) + ".b"});
        const double tb = b.seconds - empty_b.seconds;
#ifdef BCC_PROGRAMS
        const Run c = best(folder, {pc, std::string(p) + ".com"});
        const double tc = c.seconds - empty_c.seconds;
        std::printf("%-6s brindle %7.1f ms  bcc -Md %7.1f ms  ratio %.2f  (answers %s and %s)\n", p, tb * 1e3,
                    tc * 1e3, tb / tc, last_line(b.out).c_str(), last_line(c.out).c_str());
#else
        std::printf("%-6s brindle %7.1f ms  (bcc is not installed: no C time)  answer %s\n", p, tb * 1e3,
                    last_line(b.out).c_str());
#endif
    }
    std::printf("start-up and end, subtracted above: brindle %.1f ms", empty_b.seconds * 1e3);
#ifdef BCC_PROGRAMS
    std::printf(", brindle-pc %.1f ms", empty_c.seconds * 1e3);
#endif
    std::printf("\n");
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / "compiler-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "7layer.sys", std::ios::binary)
        << "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
           "OLDINDEX=oldindex\r\nMACHINEID=1 2 3\r\n";
    compile_speed(folder);
    code_speed(folder);
    fs::remove_all(folder);
    return 0;
}
