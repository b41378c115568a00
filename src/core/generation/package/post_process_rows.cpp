/*
 * Cleans the HTML fields of the finished rows before the package is written: it removes promotion
 * tables and removes or rewrites description links, as the options say. Each step first checks the
 * whole buffer for a marker word, so a buffer without one is left untouched and logs nothing. Each
 * step that runs writes a start line and a done line.
 */
#include "core/generation/package/post_process_rows.h"

#include <string>

#include "core/generation/package/package_log.h"
#include "core/text/literal_replace.h"
#include "core/text/pattern_search.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kTableMarker = "TABLE";
// [\s\S] crosses line breaks, and the lazy match stops at the nearest closing tag.
constexpr std::string_view kTablePattern = "<TABLE[\\s>][\\s\\S]*?</TABLE>";

constexpr std::string_view kLinkMarker = "href";
// Removing the opening tags with their attributes and the closing tags keeps the link text in
// place.
constexpr std::string_view kAnchorPattern = "<a(.+?)>|</a>";
constexpr std::string_view kHrefPattern = "href=\"\"([\\s\\S]*?)\"\"";
constexpr std::string_view kHrefOpen = "href=\"\"";
constexpr std::string_view kHrefClose = "\"\"";

void remove_tables(RowsBuffer& rows, const ActivityLog& log) {
    log.write(PackageLog::TablesStart);
    rows.for_each_html_field(
        [](std::string& field) { field = text::PatternReplace(field, kTablePattern, ""); });
    log.write(PackageLog::TablesDone);
}

void handle_links(RowsBuffer& rows, const OptionControls& options, const ActivityLog& log) {
    log.write(PackageLog::LinksStart);
    if (options.link_handling == LinkHandling::Remove) {
        rows.for_each_html_field(
            [](std::string& field) { field = text::PatternReplace(field, kAnchorPattern, ""); });
    } else {
        // The fields carry their quotes doubled; a quote in the replacement must be doubled too,
        // or it would end the field early in the written file.
        const std::string target = std::string(kHrefOpen) +
                                   text::replace_every(options.link_replacement, "\"", "\"\"") +
                                   std::string(kHrefClose);
        // A replacement a"b gives the target href=""a""b"", which takes the place of the whole
        // doubled-quote href value.
        rows.for_each_html_field([&target](std::string& field) {
            field = text::PatternReplace(field, kHrefPattern, target);
        });
    }
    log.write(PackageLog::LinksDone);
}

}  // namespace

void PostProcessRows(RowsBuffer& rows, bool at_end, const OptionControls& options,
                     const ActivityLog& log) {
    // Tables are handled only at the end of a run, never on a stop.
    if (at_end && options.remove_promotion_tables && rows.contains_ignore_case(kTableMarker)) {
        remove_tables(rows, log);
    }
    if (options.link_handling == LinkHandling::Keep) {
        return;
    }
    // At the end of a run the test ignores case; on a stop it respects it.
    const bool has_links =
        at_end ? rows.contains_ignore_case(kLinkMarker) : rows.contains(kLinkMarker);
    if (has_links) {
        handle_links(rows, options, log);
    }
}

PostProcessRowsHook make_post_process_rows_hook(const OptionsSnapshot& options, Ui& ui) {
    // Captures the snapshot and ui by reference, so both must outlive the hook; the options are
    // read again on each call.
    return [&options, &ui](RowsBuffer& rows, bool at_end) {
        PostProcessRows(rows, at_end, options.get(), ActivityLog(ui));
    };
}

}  // namespace tovrel::generation
