// The configuration reader on any text: it never reads out of bounds, and
// what it keeps is what the patterns allow (a value of at most 79
// characters without white space, or a refusal naming the key).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/config/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const store::ConfigResult r = store::read_config(store::text_mode(raw), store::Settings{});
    for (const std::string* value : {&r.settings.index_file, &r.settings.heap_file, &r.settings.pidlam_file,
                                     &r.settings.new_index, &r.settings.old_index}) {
        if (value->size() > store::kMaxSettingLength) std::abort();
        for (char c : *value)
            if (std::isspace(static_cast<unsigned char>(c))) std::abort();
    }
    return 0;
}
