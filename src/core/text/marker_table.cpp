#include "core/text/marker_table.h"

#include "core/text/markers.h"

namespace tovrel::text {

std::string text_between(std::string_view text, const MarkerPair& pair) {
    return TextBetween(text, pair.left, pair.right, pair.start_gbk);
}

std::string first_text_between(std::string_view text, std::span<const MarkerPair> pairs,
                               FoundWhen found) {
    for (const MarkerPair& pair : pairs) {
        std::string cut = text_between(text, pair);
        const bool counts = found == FoundWhen::NotBlank ? !trim(cut).empty() : !cut.empty();
        if (counts) {
            return cut;
        }
    }
    return {};
}

}  // namespace tovrel::text
