#include "core/text/chinese_variants.h"

#include <opencc.h>

#include <mutex>

namespace tovrel::text {
namespace {

// One converter for the whole program, opened on first use; OpenCC converters are not
// documented as safe to share between threads, so calls take turns.
struct Converter {
    std::mutex mutex;
    opencc_t handle = reinterpret_cast<opencc_t>(-1);

    Converter() { handle = opencc_open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP); }
    ~Converter() {
        if (usable())
            opencc_close(handle);
    }
    bool usable() const { return handle != reinterpret_cast<opencc_t>(-1); }
};

Converter& converter() {
    static Converter instance;
    return instance;
}

}  // namespace

std::string traditional_to_simplified(std::string_view utf8) {
    Converter& c = converter();
    if (utf8.empty() || !c.usable())
        return std::string(utf8);
    std::lock_guard lock(c.mutex);
    char* converted = opencc_convert_utf8(c.handle, utf8.data(), utf8.size());
    if (converted == nullptr)
        return std::string(utf8);
    std::string out(converted);
    opencc_convert_utf8_free(converted);
    return out;
}

}  // namespace tovrel::text
