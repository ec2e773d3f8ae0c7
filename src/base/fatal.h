// The one way a fatal condition ends a program: the run-time error routine.
// It writes the error report, runs the termination once, and ends the
// current DOS process; it never returns to its caller.
#pragma once

#include <string>
#include <string_view>

#include "base/streams.h"

namespace base {

class Fatal {
public:
    virtual ~Fatal() = default;
    [[noreturn]] virtual void saerror(const std::string& message) = 0;

    // Writes `detail` (counts, bounds, file names, a layer's banner) to
    // `stream`, then ends as saerror(message) does: the one way a detail
    // line precedes a run-time error.
    [[noreturn]] void after(OutputStream& stream, std::string_view detail,
                            const std::string& message);
};

// The fatal report of one layer of the system: the message inside the
// layer's banner on one stream, then the run-time error that names the
// layer, e.g. "\nPersistent store layer3 error\n\t <message> \n" on
// standard error and then "called from layer 3".
class FatalReport {
public:
    FatalReport(Fatal& fatal, OutputStream& stream, std::string_view lead, std::string_view tail,
                std::string error)
        : fatal_(fatal), stream_(stream), lead_(lead), tail_(tail), error_(std::move(error)) {}

    [[noreturn]] void operator()(std::string_view message) const;

private:
    Fatal& fatal_;
    OutputStream& stream_;
    std::string_view lead_;
    std::string_view tail_;
    std::string error_;
};

}  // namespace base
