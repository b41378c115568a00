/*
 * Reads the capture files under realpages/modern/ and cuts one labelled block out of the gateway
 * capture file.
 */
#include "support/modern_captures.h"

#include "support/temp_home.h"

namespace tovrel::test {

std::string modern_capture(std::string_view name) {
    return read_fixture("realpages/modern/" + std::string(name));
}

std::string modern_capture_block(std::string_view label) {
    const std::string all = modern_capture("mtop-errors-and-cookies-2019-2026.txt");
    // The trailing space keeps a label from matching a longer label that begins with it, such as
    // "a" against "ab".
    const std::size_t head = all.find("=== " + std::string(label) + " ");
    if (head == std::string::npos)
        return {};
    // The block starts on the line after the header.
    const std::size_t from = all.find('\n', head) + 1;
    const std::size_t to = all.find("\n=== ", from);
    // Without a following header the block runs to the end of the file; the newline before the
    // next header is not included.
    return all.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace tovrel::test
