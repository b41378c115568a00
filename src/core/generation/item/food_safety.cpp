/*
 * Builds the foodparame text of a package row from the food entries of an item's property list and
 * the production-period dates cut from its page. build_food_safety_block first checks for a food
 * trigger. It writes each key with the value found after its label up to the next ";", and inserts
 * the dates part that production_date_block makes from the texts page_production_dates cuts out.
 * It then removes the entries it used from the property list in place. Dates are read into
 * calendar days by read_production_date and shifted with std::chrono, so month and year ends carry
 * over.
 */
#include "core/generation/item/food_safety.h"

#include <charconv>
#include <chrono>
#include <span>

#include "core/text/literal_replace.h"
#include "core/text/markers.h"

namespace tovrel::generation {
namespace {

// clang-format off
constexpr std::string_view kFoodTriggers[] = {"食品添加剂:", "配料表:", "水果种类:", "生产许可证编号:"};

struct FoodField {
    std::string_view key;    // written before the value, after the ";" of the previous field
    std::string_view label;  // searched in the property list
};

// In the order of the block; the production dates stand between the licence and the supplier.
constexpr FoodField kFieldsBeforeDates[] = {
    {"contact",        "厂家联系方式:"},
    {"design_code",    "产品标准号:"},
    {"factory",        "厂名:"},
    {"factory_site",   "厂址:"},
    {"food_additive",  "食品添加剂:"},
    {"mix",            "配料表:"},
    {"period",         "保质期:"},
    {"plan_storage",   "储藏方法:"},
    {"prd_license_no", "生产许可证编号:"},
};
// supplier reads the same 厂名: label as factory, so both keys carry the factory name.
constexpr FoodField kFieldsAfterDates[] = {
    {"supplier",       "厂名:"},
};

// The entries the block takes over, removed from the property list in this order.
constexpr std::string_view kConsumedLabels[] = {
    "厂家联系方式:", "产品标准号:", "厂名:", "厂址:", "食品添加剂:", "配料表:", "保质期:",
    "储藏方法:", "生产许可证编号:",
};

struct DateMarkers {
    std::string_view start_left;
    std::string_view end_left;   // also ends the start text
    std::string_view end_right;
};
// clang-format on

const std::string kMallEndLeft = " " + std::string(10, '\t') + "     至 ";
// These markers match tabs, blanks and the CRLF by their exact counts, so a page laid out with
// different whitespace no longer matches them.
const std::string kMallStartLeft = "生产日期: \r\n" + std::string(10, '\t') + "    ";
const std::string kMallEndRight = std::string(9, '\t') + "</div>";
const std::string kOrdinaryEndRight = "\n" + std::string(20, ' ') + "\n" + std::string(16, ' ') +
                                      "\n" + std::string(16, ' ') + "</div>";

const DateMarkers kMallDates{kMallStartLeft, kMallEndLeft, kMallEndRight};
const DateMarkers kOrdinaryDates{"生产日期: ", " 至 ", kOrdinaryEndRight};

// It begins with ";" because it stands where the end date's value would be, leaving
// product_date_end empty.
constexpr std::string_view kEmptyDates = ";product_date_start:;stock_date_end:;stock_date_start:;";
// From an end date of 2015-03-31 these give stock_date_end 2015-04-08 and stock_date_start
// 2015-04-01.
constexpr int kStockEndDays = 8;
constexpr int kStockStartDays = 1;

// Reads 1 to max_digits ASCII digits at pos; false when there are none.
bool read_number(std::string_view text, std::size_t& pos, std::size_t max_digits, int& value) {
    std::size_t end = pos;
    // The digit limit stops a long run early: with a limit of 4, "20151" reads as 2015 and leaves
    // pos at the final 1.
    while (end < text.size() && end - pos < max_digits && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == pos)
        return false;
    // The digits are already checked and there are at most four, so from_chars cannot fail or
    // overflow an int here.
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return true;
}

// Skips one separator from the list at pos; false when none stands there.
bool skip_separator(std::string_view text, std::size_t& pos,
                    std::span<const std::string_view> separators) {
    for (std::string_view s : separators) {
        // substr clamps its length at the end of the text, so a separator that would run past the
        // end simply compares unequal.
        if (text.substr(pos, s.size()) == s) {
            pos += s.size();
            return true;
        }
    }
    return false;
}

std::string date_text(const std::optional<text::LocalTime>& date) {
    return date ? text::DateText(*date) : std::string();
}

std::optional<text::LocalTime> days_later(const std::optional<text::LocalTime>& date, int days) {
    if (!date)
        return std::nullopt;
    using namespace std::chrono;
    // Going through sys_days carries the shift over month and year ends: 2015-12-28 plus 8 days
    // gives 2016-01-05.
    const sys_days shifted =
        sys_days(year_month_day(year(date->year), month(static_cast<unsigned>(date->month)),
                                day(static_cast<unsigned>(date->day)))) +
        std::chrono::days(days);
    const year_month_day ymd(shifted);
    text::LocalTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return out;
}

}  // namespace

bool has_food_properties(std::string_view property_list) {
    for (std::string_view trigger : kFoodTriggers) {
        if (property_list.find(trigger) != std::string_view::npos)
            return true;
    }
    return false;
}

std::optional<text::LocalTime> read_production_date(std::string_view date_text) {
    static constexpr std::string_view kAfterYear[] = {"-", "/", ".", "年"};
    static constexpr std::string_view kAfterMonth[] = {"-", "/", ".", "月"};
    const std::string_view t = text::trim(date_text);
    std::size_t pos = 0;
    int y = 0;
    int m = 0;
    int d = 0;
    // The year must be exactly the first four characters: "15-3-31" fails on pos != 4, because
    // read_number stops at the "-" after two digits.
    if (!read_number(t, pos, 4, y) || pos != 4 || !skip_separator(t, pos, kAfterYear) ||
        !read_number(t, pos, 2, m) || !skip_separator(t, pos, kAfterMonth) ||
        !read_number(t, pos, 2, d)) {
        return std::nullopt;
    }
    // The 日 suffix is optional, so "2015年3月31" reads as well.
    if (t.substr(pos, std::string_view("日").size()) == "日")
        pos += std::string_view("日").size();
    // Whatever follows must be a time part, set off by a blank.
    if (pos < t.size() && t[pos] != ' ' && t[pos] != '\t')
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(y),
                                          std::chrono::month(static_cast<unsigned>(m)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    // ok() rejects days that cannot exist, such as 2015-02-30 or a month 13, which the digit
    // reading alone lets through.
    if (!ymd.ok())
        return std::nullopt;
    text::LocalTime out;
    out.year = y;
    out.month = m;
    out.day = d;
    return out;
}

std::string production_date_block(std::string_view start_text, std::string_view end_text) {
    // Only an empty end text gives the fixed empty form; an end text that does not parse still
    // gets the full form, with empty values.
    if (end_text.empty())
        return std::string(kEmptyDates);
    const auto end = read_production_date(end_text);
    const auto start = read_production_date(start_text);
    // The end date comes first because the caller has already written the "product_date_end:" key
    // in front of this text.
    return date_text(end) + ";product_date_start:" + date_text(start) +
           ";stock_date_end:" + date_text(days_later(end, kStockEndDays)) +
           ";stock_date_start:" + date_text(days_later(end, kStockStartDays));
}

ProductionDates page_production_dates(std::string_view page, bool mall) {
    const DateMarkers& m = mall ? kMallDates : kOrdinaryDates;
    // Both texts are searched from the start of the page, so the end text follows the first
    // end_left found anywhere in the page.
    return {text::TextBetween(page, m.start_left, m.end_left),
            text::TextBetween(page, m.end_left, m.end_right)};
}

std::string build_food_safety_block(std::string& property_list, std::string_view page, bool mall) {
    if (!has_food_properties(property_list))
        return {};
    auto field = [&](const FoodField& f) {
        // A label missing from the list still writes its key with an empty value, for example
        // "period:;".
        return std::string(f.key) + ":" + text::TextBetween(property_list, f.label, ";") + ";";
    };
    std::string block;
    for (const FoodField& f : kFieldsBeforeDates)
        block += field(f);
    const ProductionDates dates = page_production_dates(page, mall);
    block += "product_date_end:" + production_date_block(dates.start, dates.end) + ";";
    for (const FoodField& f : kFieldsAfterDates)
        block += field(f);
    // Every ASCII comma in the block, in keys, values and dates alike, becomes a full-width comma,
    // so no ASCII comma remains in the value.
    block = text::replace_every(block, ",", "，");

    for (std::string_view label : kConsumedLabels) {
        // The entry is rebuilt as label, value and ";" so that the whole entry is removed;
        // removing the label alone would leave its value behind. Every identical occurrence goes
        // at once.
        const std::string entry =
            std::string(label) + text::TextBetween(property_list, label, ";") + ";";
        property_list = text::replace_every(property_list, entry, "");
    }
    return block;
}

}  // namespace tovrel::generation
