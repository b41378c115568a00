/*
 * Resolves an item's PropertyList into marketplace ids: the list is escaped and split into
 * "name:value" entries, and a Resolver takes each distinct entry once, editing a shared EntryList
 * in place. An entry is dropped, or becomes a category pid plus value id, a page sale-value key
 * with an alias, part of the brand's input value, or a custom-input pid with kCustomInputVid. Each
 * category search replaces the lookup's earlier matches, so every sub_match is read straight after
 * its own search. The brand is remembered across entries, so model and series entries join
 * whatever brand an earlier entry set.
 */
#include "core/generation/category/property_resolution.h"

#include <algorithm>
#include <random>
#include <set>

#include "core/generation/category/category_patterns.h"
#include "core/generation/category/category_text.h"
#include "core/generation/category/sale_values.h"
#include "core/text/pattern_matcher.h"
#include "core/text/split.h"

namespace tovrel::generation {
namespace {

// clang-format off
constexpr std::string_view kSaleNames[]    = {"尺码", "颜色", "颜色分类"};
constexpr std::string_view kBrandedNames[] = {"型号", "系列"};
// clang-format on
constexpr std::string_view kBookTitle = "书名";
// Written in escaped form because entry names are compared after escape_property_text has run.
constexpr std::string_view kEscapedWeight = R"(重量\(g\))";

template <std::size_t N>
bool is_one_of(std::string_view name, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The entries of a "a;b;c;" list; no empty entry after the final ";".
std::vector<std::string> split_entries(std::string_view list) {
    // "a;b;" gives "a" and "b"; an empty entry between two ";" is kept.
    const std::vector<std::string_view> pieces = text::split(list, ';');
    std::vector<std::string> entries(pieces.begin(), pieces.end());
    if (!entries.empty() && entries.back().empty()) {
        entries.pop_back();
    }
    return entries;
}

// The escaped PropertyList as whole entries, so that replacing one entry never touches another
// entry that merely ends with the same text.
class EntryList {
public:
    explicit EntryList(std::vector<std::string> entries) : m_entries(std::move(entries)) {}

    // Acts on every equal entry, so duplicate entries all take the result of the one that was
    // resolved.
    void remove(const std::string& entry) { std::erase(m_entries, entry); }

    void replace(const std::string& entry, const std::string& by) {
        std::replace(m_entries.begin(), m_entries.end(), entry, by);
    }

    // The value part of the first entry of that property id ("" when there is none).
    std::string vid_of(std::string_view pid) const {
        // Returns the text after "<pid>:" of the first matching entry, e.g. "20" from "10:20" for
        // pid "10".
        const std::string prefix = std::string(pid) + ":";
        for (const std::string& e : m_entries) {
            if (e.starts_with(prefix)) {
                return e.substr(prefix.size());
            }
        }
        return {};
    }

    // Each entry gets a trailing ";", so an empty list gives "" and any other text ends with ";".
    std::string text() const {
        std::string out;
        for (const std::string& e : m_entries) {
            out += e + ";";
        }
        return out;
    }

private:
    std::vector<std::string> m_entries;
};

class Resolver {
public:
    Resolver(std::string_view page, bool mall, CategoryLookup& category,
             const OptionsSnapshot& options, const std::function<std::string()>& random_pid,
             EntryList& list, ResolvedProperties& out)
        : m_page(page),
          m_mall(mall),
          m_category(category),
          m_options(options),
          m_random_pid(random_pid),
          m_list(list),
          m_out(out) {}

    void resolve(const std::string& entry) {
        // A third colon part is joined back into the value: "n:a:b" gives name "n" and value
        // "a:b".
        const std::vector<std::string_view> parts = text::split(entry, ':');
        const std::string n(parts[0]);
        std::string x = parts.size() > 1 ? std::string(parts[1]) : std::string();
        if (parts.size() > 2) {
            x += ":" + std::string(parts[2]);
        }
        // A value that began with a comma leaves an entry with nothing after its colon; it
        // names no value, so it is not guessed at.
        if (is_one_of(n, kSaleNames) || x.empty()) {
            m_list.remove(entry);
            return;
        }

        std::string pid;
        std::string colvid;
        // The value is searched under its name first; no pid, or more than one match, falls back
        // to looking the name up as a property.
        const std::size_t listed = m_category.search(value_pattern(x, n));
        pid = m_category.sub_match(1, 1);
        colvid = m_category.sub_match(1, 2);
        if (pid.empty() || listed > 1) {
            look_up_by_property(n, x, pid, colvid);
        }
        // Kept unescaped for join_brand, for when a later model or series entry comes.
        if (pid == kBrandPid) {
            m_brand = undo_property_escape(x);
        }
        // No separator is added: the entry becomes the pid followed by the captured text as it
        // stands.
        if (!colvid.empty()) {
            m_list.replace(entry, pid + colvid);
            return;
        }
        resolve_unlisted(entry, n, x, pid);
    }

private:
    void look_up_by_property(const std::string& n, const std::string& x, std::string& pid,
                             std::string& colvid) {
        // count is how many properties carry the name; the weight name alone retries with the
        // net-content pattern when no pid was found.
        std::size_t count = m_category.search(property_pattern(n));
        if (m_category.sub_match(1, 1).empty() && n == kEscapedWeight) {
            count = m_category.search(net_content_pattern());
        }
        const std::string first_pid = m_category.sub_match(1, 1);
        // A book title always takes the first property found, however many carry the name.
        const bool book = n == kBookTitle;
        // With no property of that name and no book title neither branch runs, and pid and colvid
        // keep what the value search gave.
        if (count > 1 && !book) {
            // The name belongs to several properties: take the one under the parent value
            // this item already resolved.
            m_category.search(parent_pattern(n));
            const std::string parent_pid = m_category.sub_match(1, 1);
            // Read from the list's current entries, so a parent entry resolved earlier supplies
            // it; when none matches, parent_vid is empty.
            const std::string parent_vid = m_list.vid_of(parent_pid);
            m_category.search(child_pattern(n, parent_pid, parent_vid));
            pid = m_category.sub_match(1, 1);
            m_category.search(value_of_pattern(x, pid));
            pid = m_category.sub_match(1, 1);
            colvid = m_category.sub_match(1, 2);
        } else if (count == 1 || book) {
            m_category.search(value_in_pattern(x, first_pid));
            pid = first_pid;
            colvid = m_category.sub_match(1, 1);
        }
    }

    void resolve_unlisted(const std::string& entry, const std::string& n, const std::string& x,
                          const std::string& pid) {
        // The page shows the value with entities and the single-backslash slash, so it is searched
        // in that form; the item's own form is what custom input records.
        const std::string page_value = page_value_text(x);
        const std::string value = item_value_text(page_value);
        text::PatternMatcher shown;
        shown.create(page_sale_value_pattern(m_mall, page_value));
        shown.search(m_page);
        const std::string key = shown.sub_match(1, 1);
        // A value shown on the page takes the page's key in the list and an alias from the match's
        // third group.
        if (!key.empty()) {
            m_list.replace(entry, key);
            m_out.prop_alias +=
                key + ":" + alias_for_option(shown.sub_match(1, 3), m_options) + ";";
            return;
        }
        if (is_one_of(n, kBrandedNames)) {
            m_list.remove(entry);
            join_brand(n, value);
            return;
        }
        // An unknown property gets a drawn pid; the category's pid is reused when one was found.
        const std::string custom = pid.empty() ? m_random_pid() : pid;
        m_list.replace(entry, custom + ":" + std::string(kCustomInputVid));
        m_out.inputs.push_back({custom, value});
    }

    // Model and series go into the brand's input value as "<brand>;<name>;<value>".
    void join_brand(const std::string& n, const std::string& value) {
        // E.g. brand "B" with input "B;n1;v1": series "v2" named n2 gives "B;n2;v2;n1;v1", newest
        // first; an input value not starting with the brand is kept after a ";".
        const std::string joined = m_brand + ";" + n + ";" + value;
        auto brand = std::find_if(m_out.inputs.begin(), m_out.inputs.end(),
                                  [](const InputValue& in) { return in.pid == kBrandPid; });
        if (brand == m_out.inputs.end()) {
            m_out.inputs.push_back({std::string(kBrandPid), joined});
            return;
        }
        std::string rest = brand->value.starts_with(m_brand) ? brand->value.substr(m_brand.size())
                                                             : ";" + brand->value;
        brand->value = joined + rest;
    }

    std::string_view m_page;
    bool m_mall;
    CategoryLookup& m_category;
    const OptionsSnapshot& m_options;
    // References to the caller's objects: the Resolver must not outlive the list, output, lookup,
    // options and pid source it was made with.
    const std::function<std::string()>& m_random_pid;
    EntryList& m_list;
    ResolvedProperties& m_out;
    // Empty until a brand entry resolves; a model or series resolved before it joins an empty
    // brand.
    std::string m_brand;
};

}  // namespace

std::string random_custom_pid() {
    // One engine per thread, seeded once, so workers never share its state.
    thread_local std::mt19937 engine{std::random_device{}()};
    // Both bounds are included: 100000 possible ids.
    std::uniform_int_distribution<int> pick(kCustomPidFirst, kCustomPidLast);
    return std::to_string(pick(engine));
}

ResolvedProperties resolve_property_list(std::string_view property_list, std::string_view page,
                                         bool mall, CategoryLookup& category,
                                         const OptionsSnapshot& options,
                                         const std::function<std::string()>& random_pid) {
    ResolvedProperties out;
    // Resolution walks this unchanged vector while the EntryList copy is rewritten, so edits never
    // disturb the loop.
    const std::vector<std::string> entries = split_entries(escape_property_text(property_list));
    EntryList list(entries);
    Resolver resolver(page, mall, category, options, random_pid, list, out);
    // An entry listed twice is resolved once; its copies take the same ids.
    std::set<std::string> seen;
    for (const std::string& entry : entries) {
        if (seen.insert(entry).second) {
            resolver.resolve(entry);
        }
    }
    out.property_list = list.text();
    return out;
}

std::string input_pids_text(const std::vector<InputValue>& inputs) {
    std::string out;
    // Latest first, each followed by ","; both texts use the same order, so the n-th pid belongs
    // to the n-th value, and no inputs give "".
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
        out += it->pid + ",";
    }
    return out;
}

std::string input_values_text(const std::vector<InputValue>& inputs) {
    std::string out;
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
        out += it->value + ",";
    }
    return out;
}

}  // namespace tovrel::generation
