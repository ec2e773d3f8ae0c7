/*
 * Inflates a gzip file through zlib into one string, turning open and read failures into
 * exceptions that carry the path.
 */
#include "gzip_file.h"

#include <zlib.h>

#include <stdexcept>

namespace conformance {

std::string read_gzip_file(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot open " + path);
    gzbuffer(f, 1 << 17);
    std::string out;
    char buf[1 << 16];
    for (;;) {
        const int n = gzread(f, buf, sizeof buf);
        if (n < 0) {
            int code = 0;
            // The text is copied before gzclose, because zlib frees the message together with the
            // handle.
            std::string why = gzerror(f, &code);
            gzclose(f);
            throw std::runtime_error(path + ": " + why);
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    gzclose(f);
    return out;
}

}  // namespace conformance
