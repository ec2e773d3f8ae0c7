// The .b programs under programs/, grouped by construct, each run through
// the real brindle binary in a scratch folder of its own. A program says
// what it expects in comment lines:
//   #options -t        compiler options for the runs that follow
//   #env NAME=value    an environment variable for the runs that follow
//   #binary name       the brindle build for the runs that follow (brindle-hercules)
//   #+ name: text      a line of a file laid out before the first run (a
//                      name with folders makes them)
//   #run a "b c"       a run with these program arguments (without one:
//                      a single run with none); the lines below it belong to it
//   #brindle -o x.out x.b   a run with exactly these brindle arguments
//   #picture name.png  the run's screen at its end, pixel for pixel the
//                      picture beside the program (standard output is then
//                      a pipe, as the console is)
//   #< text            a line of standard input
//   #> text            a line of standard output (all of it, exactly)
//   #! text            a line of standard error (all of it, exactly)
//   #~ text            text standard error contains (in this order)
//   #= 255             the exit code
// Standard output is compared after the host's start-up line, and both
// streams without their carriage returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/snapshot_run.h"
#include "platform/video/png.h"
#include "support/brindle_run.h"
#include "support/recording_streams.h"

namespace compiler::testing {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    std::vector<std::string> options;
    std::map<std::string, std::string> environment;
    std::string binary = "brindle";
    std::vector<std::string> args;
    bool whole_command = false;      // args are brindle's own, the program's name not added
    std::string picture;
    std::string input;
    std::vector<std::string> out;
    std::vector<std::string> err;
    std::vector<std::string> err_contains;
    int exit_code = -1;
};

struct Case {
    fs::path source;
    std::map<std::string, std::string> files;
    std::vector<ProgramRun> runs;
};

std::vector<std::string> split_args(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) out.push_back(word);
    return out;
}

Case read_case(const fs::path& source) {
    Case c;
    c.source = source;
    std::ifstream in(source);
    std::string line;
    ProgramRun next;  // what the runs that follow take: options, environment, binary
    ProgramRun* run = nullptr;
    auto start = [&](std::vector<std::string> args, bool whole) {
        c.runs.push_back(next);
        run = &c.runs.back();
        run->args = std::move(args);
        run->whole_command = whole;
    };
    auto current = [&]() -> ProgramRun& {
        if (!run) start({}, false);
        return *run;
    };
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != '#') continue;
        const std::string rest = line.size() > 3 ? line.substr(3) : "";
        if (line.rfind("#options", 0) == 0) {
            next.options = split_args(line.substr(8));
        } else if (line.rfind("#env ", 0) == 0) {
            const std::string setting = line.substr(5);
            const size_t eq = setting.find('=');
            next.environment[setting.substr(0, eq)] = setting.substr(eq + 1);
        } else if (line.rfind("#binary ", 0) == 0) {
            next.binary = line.substr(8);
        } else if (line.rfind("#run", 0) == 0) {
            start(split_args(line.substr(4)), false);
        } else if (line.rfind("#brindle", 0) == 0) {
            start(split_args(line.substr(8)), true);
        } else if (line.rfind("#picture ", 0) == 0) {
            current().picture = line.substr(9);
        } else if (line.rfind("#+ ", 0) == 0) {
            const size_t colon = rest.find(": ");
            c.files[rest.substr(0, colon)] += rest.substr(colon + 2) + "\n";
        } else if (line.rfind("#<", 0) == 0) {
            current().input += rest + "\n";
        } else if (line.rfind("#>", 0) == 0) {
            current().out.push_back(rest);
        } else if (line.rfind("#!", 0) == 0) {
            current().err.push_back(rest);
        } else if (line.rfind("#~", 0) == 0) {
            current().err_contains.push_back(rest);
        } else if (line.rfind("#=", 0) == 0) {
            current().exit_code = std::stoi(rest);
        }
    }
    current();
    return c;
}

using test_support::without_cr;

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

std::vector<fs::path> all_programs() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(BRINDLE_COMPILER_PROGRAMS))
        if (e.is_regular_file() && e.path().extension() == ".b") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class Programs : public ::testing::TestWithParam<fs::path> {};

TEST_P(Programs, RunAsExpected) {
    const Case c = read_case(GetParam());
    test_support::Scratch s;
    const std::string name = c.source.filename().string();
    fs::copy_file(c.source, s.dir() / name);
    for (const auto& [file, text] : c.files) {
        fs::create_directories((s.dir() / file).parent_path());
        std::ofstream(s.dir() / file, std::ios::binary) << text;
    }
    for (size_t i = 0; i < c.runs.size(); ++i) {
        const ProgramRun& r = c.runs[i];
        SCOPED_TRACE("run " + std::to_string(i + 1));
        s.environment = r.environment;
        s.use_binary(r.binary);
        std::vector<std::string> args = r.options;
        if (!r.whole_command) args.push_back(name);
        args.insert(args.end(), r.args.begin(), r.args.end());
        const fs::path png = s.dir() / "snapshot.png";
        if (!r.picture.empty()) {
            // (for the rest of the case's runs too: a scratch folder keeps its settings)
            s.output_to_pipe();
            s.set("BRINDLE_SCREENSHOT", png.string());
            s.set("BRINDLE_TERMINAL", "off");
        }
        const test_support::Outcome o = s.run(args, r.input);
        if (!r.picture.empty()) {
            const auto got = platform::video::read_png(png.string());
            const auto want = platform::video::read_png((c.source.parent_path() / r.picture).string());
            ASSERT_GT(want.width, 0) << r.picture;
            EXPECT_TRUE(display::testing::same_picture(got, want)) << r.picture << "; the snapshot is " << png;
        }
        const std::string out = without_cr(o.out);
        // After the start-up line (no line break of its own), tb.exe's line end.
        const size_t first = out.find('\n');
        ASSERT_NE(first, std::string::npos) << out;
        EXPECT_EQ(out.substr(first + 1), joined(r.out));
        const std::string err = without_cr(o.err);
        if (!r.err.empty() || r.err_contains.empty()) {
            EXPECT_EQ(err, joined(r.err));
        }
        size_t from = 0;
        for (const auto& part : r.err_contains) {
            const size_t at = err.find(part, from);
            EXPECT_NE(at, std::string::npos) << "standard error lacks \"" << part << "\":\n" << err;
            if (at != std::string::npos) from = at + part.size();
        }
        EXPECT_EQ(o.exit_code, r.exit_code);
    }
}

std::string case_name(const ::testing::TestParamInfo<fs::path>& info) {
    std::string n = fs::relative(info.param, BRINDLE_COMPILER_PROGRAMS).replace_extension().string();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Compiler, Programs, ::testing::ValuesIn(all_programs()), case_name);

}  // namespace
}  // namespace compiler::testing
