/*
 * Reads a workbook back without a spreadsheet library: libzip pulls the sheet, style and
 * shared-string parts out of the archive, and plain string searches cut elements and attributes
 * out of their XML. read_xlsx_cells first builds the shared-string table and the
 * style-to-number-format table, then places each cell by its reference into a grid that grows as
 * needed. A bad reference or string index makes the whole read return nothing.
 */
#include "support/xlsx_cells.h"

#include <zip.h>

#include <charconv>
#include <memory>

namespace tovrel::test {
namespace {

// Deleter for the archive handle; zip_discard closes it without writing anything back.
struct ArchiveClose {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The value of attribute name="…" inside one start tag.
std::string attribute(std::string_view tag, std::string_view name) {
    // The leading blank keeps a name from matching the tail of a longer attribute, so "s" does not
    // hit inside "xs=". Without a closing quote, the rest of the tag is returned.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + key.size();
    return std::string(tag.substr(start, tag.find('"', start) - start));
}

// Only a whole-text number counts: "12" gives 12, while "12a", "" or an out-of-range value give
// the fallback.
int to_int(std::string_view text, int fallback) {
    int value = fallback;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Only the five named XML entities are replaced; numeric references pass through unchanged.
std::string unescape(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(i).starts_with(entity)) {
                out += c;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Each <open …>…</close> element of the text, whole, in order; self-closing ones included.
std::vector<std::string_view> elements(std::string_view xml, std::string_view name) {
    std::vector<std::string_view> out;
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    std::size_t at = 0;
    while ((at = xml.find(open, at)) != std::string_view::npos) {
        // The character after the name must end it, so a search for "c" skips "<cols" and
        // "<cellXfs".
        const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
        if (next != ' ' && next != '>' && next != '/') {
            at += open.size();
            continue;
        }
        const std::size_t tag_end = xml.find('>', at);
        if (tag_end == std::string_view::npos)
            break;
        std::size_t end = tag_end + 1;
        // A tag ending in "/>" is the whole element; otherwise the element runs to the first close
        // tag after it.
        if (xml[tag_end - 1] != '/') {
            const std::size_t closing = xml.find(close, tag_end);
            if (closing == std::string_view::npos)
                break;
            end = closing + close.size();
        }
        out.push_back(xml.substr(at, end - at));
        at = end;
    }
    return out;
}

// The text inside an element: everything between its start tag and its end tag.
std::string_view inner(std::string_view element) {
    const std::size_t start = element.find('>') + 1;
    const std::size_t end = element.rfind("</");
    return end == std::string_view::npos || end < start ? std::string_view()
                                                        : element.substr(start, end - start);
}

// "B12" → column 1, row 11.
bool cell_position(std::string_view ref, std::size_t* row, std::size_t* column) {
    // Letters are read as base-26 digits counting from 1: "AB3" gives 1*26+2 = 28, so column 27
    // and row 2. Lower-case letters or row 0 fail.
    std::size_t col = 0, i = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z')
        col = col * 26 + static_cast<std::size_t>(ref[i++] - 'A' + 1);
    const int r = to_int(ref.substr(i), 0);
    if (col == 0 || r <= 0)
        return false;
    *row = static_cast<std::size_t>(r - 1);
    *column = col - 1;
    return true;
}

}  // namespace

std::optional<std::string> zip_entry_text(const std::filesystem::path& archive,
                                          std::string_view entry) {
    int code = 0;
    std::unique_ptr<zip_t, ArchiveClose> zip(zip_open(archive.c_str(), ZIP_RDONLY, &code));
    if (!zip)
        return std::nullopt;
    const std::string name(entry);
    zip_stat_t st;
    zip_stat_init(&st);
    // The stat's size sizes the buffer, so an entry whose size is unknown is refused, and a short
    // read below also fails.
    if (zip_stat(zip.get(), name.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
        return std::nullopt;
    zip_file_t* file = zip_fopen(zip.get(), name.c_str(), 0);
    if (file == nullptr)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    if (read != static_cast<zip_int64_t>(st.size))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::vector<XlsxCell>>> read_xlsx_cells(
    const std::filesystem::path& file) {
    const auto sheet = zip_entry_text(file, "xl/worksheets/sheet1.xml");
    const auto styles = zip_entry_text(file, "xl/styles.xml");
    // Styles are required but shared strings are not; without that part the string table stays
    // empty.
    if (!sheet || !styles)
        return std::nullopt;
    const auto strings_xml = zip_entry_text(file, "xl/sharedStrings.xml").value_or("");

    std::vector<std::string> strings;
    // One si may be split into several t runs; their unescaped texts are joined into one string.
    for (std::string_view si : elements(strings_xml, "si")) {
        std::string text;
        for (std::string_view t : elements(si, "t"))
            text += unescape(inner(t));
        strings.push_back(std::move(text));
    }
    std::vector<int> formats;
    const auto xfs = elements(*styles, "cellXfs");
    // An xf's position in the first cellXfs list is the style index that cells name with s. An xf
    // without numFmtId records -1.
    if (!xfs.empty()) {
        for (std::string_view xf : elements(xfs.front(), "xf"))
            formats.push_back(to_int(attribute(xf.substr(0, xf.find('>')), "numFmtId"), -1));
    }

    std::vector<std::vector<XlsxCell>> grid;
    for (std::string_view c : elements(*sheet, "c")) {
        const std::string_view tag = c.substr(0, c.find('>'));
        std::size_t row = 0, column = 0;
        if (!cell_position(attribute(tag, "r"), &row, &column))
            return std::nullopt;
        XlsxCell cell;
        // A cell without s uses style 0; a style outside the table keeps number_format at -1.
        const int style = to_int(attribute(tag, "s"), 0);
        if (style >= 0 && static_cast<std::size_t>(style) < formats.size())
            cell.number_format = formats[static_cast<std::size_t>(style)];
        const auto values = elements(c, "v");
        // Only t="s" cells go through the string table. Other values, such as numbers, keep their
        // raw v text, and a cell without v stays blank.
        if (attribute(tag, "t") == "s" && !values.empty()) {
            const int index = to_int(inner(values.front()), -1);
            if (index < 0 || static_cast<std::size_t>(index) >= strings.size())
                return std::nullopt;
            cell.text = strings[static_cast<std::size_t>(index)];
            cell.is_string = true;
        } else if (!values.empty()) {
            cell.text = std::string(inner(values.front()));
        }
        // Rows grow to the highest row seen, and each row only to its own furthest column, so rows
        // can differ in length.
        if (grid.size() <= row)
            grid.resize(row + 1);
        if (grid[row].size() <= column)
            grid[row].resize(column + 1);
        grid[row][column] = std::move(cell);
    }
    return grid;
}

}  // namespace tovrel::test
