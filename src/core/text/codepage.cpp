#include "core/text/codepage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <iconv.h>

#include "core/text/gbk_tables.h"
#include "core/text/utf8_scan.h"

namespace tovrel::text {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kEuro[] = "\xE2\x82\xAC";         // U+20AC

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

/// One iconv descriptor, opened on first use and closed with its thread.
class Descriptor {
public:
    Descriptor(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Descriptor() {
        if (m_cd != kNoDescriptor)
            iconv_close(m_cd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

iconv_t gb18030_decoder() {
    thread_local Descriptor d("UTF-8", "GB18030");
    return d.get();
}

bool is_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
bool is_digit(unsigned char b) {
    return b >= 0x30 && b <= 0x39;
}

/// A growing output buffer written through a raw pointer; the string is sized by hand.
class Writer {
public:
    explicit Writer(std::size_t estimate) { m_out.resize(estimate < 16 ? 16 : estimate); }

    /// Makes room for at least n more bytes.
    void reserve(std::size_t n) {
        if (m_out.size() - m_used < n)
            m_out.resize(2 * m_out.size() + n);
    }
    /// Writes without a room check: call reserve first.
    void put(char c) { m_out[m_used++] = c; }
    void put(const char* p, std::size_t n) {
        std::memcpy(m_out.data() + m_used, p, n);
        m_used += n;
    }
    void append(const char* p, std::size_t n) {
        reserve(n);
        put(p, n);
    }
    void put_code_point(char32_t cp) {
        if (cp < 0x80) {
            put(static_cast<char>(cp));
        } else if (cp < 0x800) {
            put(static_cast<char>(0xC0 | (cp >> 6)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            put(static_cast<char>(0xE0 | (cp >> 12)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            put(static_cast<char>(0xF0 | (cp >> 18)));
            put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    char* cursor() { return m_out.data() + m_used; }
    std::size_t room() const { return m_out.size() - m_used; }
    void advance(std::size_t n) { m_used += n; }

    std::string take() {
        m_out.resize(m_used);
        return std::move(m_out);
    }

private:
    std::string m_out;
    std::size_t m_used = 0;
};

/// How many bytes one U+FFFD replaces when the sequence at p[i] does not decode. A byte that
/// could start a sequence takes a non-ASCII second byte with it; an ASCII byte after it is read
/// again on its own, so a bad lead byte never swallows a quote or a bracket.
std::size_t bad_sequence_length(const unsigned char* p, std::size_t n, std::size_t i) {
    if (!is_lead(p[i]) || i + 1 >= n)
        return 1;
    const unsigned char c = p[i + 1];
    if (is_digit(c)) {
        // A four-byte sequence of the right shape that maps to nothing counts as one; a broken
        // shape gives back everything after its first byte.
        if (i + 3 < n && is_lead(p[i + 2]) && is_digit(p[i + 3]))
            return 4;
        return 1;
    }
    return c >= 0x80 && c != 0xFF ? 2 : 1;
}

/// Decodes one sequence with iconv into w; the number of input bytes used, 0 when it fails.
std::size_t decode_with_iconv(iconv_t cd, const unsigned char* p, std::size_t len, Writer& w) {
    if (cd == kNoDescriptor)
        return 0;
    w.reserve(8 * len);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(reinterpret_cast<const char*>(p));
    std::size_t src_left = len;
    char* dst = w.cursor();
    std::size_t dst_left = w.room();
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1))
        return 0;
    w.advance(w.room() - dst_left);
    return len;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    const std::size_t n = gbk.size();
    std::size_t i = utf8::ascii_prefix_length(gbk);
    if (i == n)
        return std::string(gbk);

    const auto& table = gbk_tables::decode_table();
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    Writer w(n + n / 2);
    w.append(gbk.data(), i);
    while (i < n) {
        if (p[i] < 0x80) {
            const std::size_t run = utf8::ascii_prefix_length(gbk.substr(i));
            w.append(gbk.data() + i, run);
            i += run;
            continue;
        }
        w.reserve(8);
        const unsigned char b = p[i];
        if (b == 0x80) {
            w.put(kEuro, 3);  // code page 936 has the euro sign as a single byte
            ++i;
            continue;
        }
        if (is_lead(b) && i + 1 < n) {
            const unsigned char c = p[i + 1];
            if (c >= 0x40 && c != 0x7F && c != 0xFF) {
                if (const char32_t cp = table[gbk_tables::decode_index(b, c)]; cp != 0) {
                    w.put_code_point(cp);
                    i += 2;
                    continue;
                }
            } else if (is_digit(c) && i + 3 < n) {
                // A four-byte GB18030 sequence: rare, left to iconv.
                if (const std::size_t used = decode_with_iconv(gb18030_decoder(), p + i, 4, w)) {
                    i += used;
                    continue;
                }
            }
        }
        w.put(kReplacement, 3);
        i += bad_sequence_length(p, n, i);
    }
    return w.take();
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (const auto nul = utf8.find('\0'); nul != std::string_view::npos)
        utf8 = utf8.substr(0, nul);
    const std::size_t n = utf8.size();
    std::size_t i = utf8::ascii_prefix_length(utf8);
    if (i == n)
        return std::string(utf8);

    // GBK never takes more bytes than UTF-8: 2-, 3- and 4-byte characters become 2 or 1 bytes,
    // and an invalid sequence becomes one "?".
    const auto& table = gbk_tables::encode_table();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    Writer w(n);
    w.put(utf8.data(), i);
    while (i < n) {
        if (p[i] < 0x80) {
            const std::size_t run = utf8::ascii_prefix_length(utf8.substr(i));
            w.put(utf8.data() + i, run);
            i += run;
            continue;
        }
        const utf8::Step s = utf8::decode(p + i, n - i);
        i += s.length;
        const std::uint16_t code = s.valid && s.code_point < 0x10000 ? table[s.code_point] : 0;
        if (code == 0) {
            w.put('?');
        } else if (code < 0x100) {
            w.put(static_cast<char>(code));
        } else {
            w.put(static_cast<char>(code >> 8));
            w.put(static_cast<char>(code & 0xFF));
        }
    }
    return w.take();
}

std::string sanitize_utf8(std::string_view bytes) {
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    const std::size_t bad = utf8::first_invalid(bytes);
    if (bad == bytes.size())
        return std::string(bytes);

    std::string out;
    out.reserve(bytes.size() + 16);
    out.append(bytes.data(), bad);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = bad;
    while (i < bytes.size()) {
        const utf8::Step s = utf8::decode(p + i, bytes.size() - i);
        if (s.valid)
            out.append(bytes.data() + i, s.length);
        else
            out += kReplacement;
        i += s.length;
    }
    return out;
}

}  // namespace tovrel::text
