/*
 * Describes the two package layouts, 4.X with 46 columns and 5.X with 49, as constant tables, and
 * turns them into a header text and into one row per item record. Each column says where its value
 * comes from (fixed text, a record field plus a suffix, or an item link built from a field) and
 * how it is quoted. package_header() joins the table's names and labels, and build_row() walks the
 * same table, so a row's fields line up with the header. Any variant other than Taobao4 uses the
 * 5.X table.
 */
#include "core/generation/package/package_format.h"

#include <iterator>
#include <span>
#include <utility>

namespace tovrel::generation {
namespace {

// Where a column's value comes from.
enum class From {
    Constant,  // the column's text
    Record,    // the record field, then the column's text
    MallLink,  // "http://" + mall host + "/item.htm?id=" + the record field + the column's text
};

// How a column is written.
enum class Quote {
    Bare,    // as it is
    Quoted,  // between double quotes, also when empty
    // Quoted and Html both put quotes around the field; Html also sets the built field's html
    // flag.
    Html,    // between double quotes; free text that may hold HTML markup
};

// One column of a layout; the order of a table is the order of the columns in the file.
struct Column {
    std::string_view name;   // 5.X English name; empty in the 4.X table
    std::string_view label;  // the Chinese header name
    From from;
    // The ItemRecord member read by Record and MallLink columns; null for Constant columns.
    std::string ItemRecord::*field;
    // The whole value of a Constant column, or the suffix written after the field for the other
    // kinds.
    std::string_view text;
    Quote quote;
};

constexpr Column lit(std::string_view name, std::string_view label, std::string_view text,
                     Quote quote) {
    return {name, label, From::Constant, nullptr, text, quote};
}

constexpr Column rec(std::string_view name, std::string_view label, std::string ItemRecord::*field,
                     Quote quote, std::string_view suffix = {}) {
    // The suffix goes into text, so the 4.X propAlias column writes the field followed by ';': a
    // value x becomes x;.
    return {name, label, From::Record, field, suffix, quote};
}

// Short names that keep the table rows aligned.
constexpr auto B = Quote::Bare;
constexpr auto Q = Quote::Quoted;
constexpr auto H = Quote::Html;
using R = ItemRecord;

// clang-format off
constexpr Column kColumns5[] = {
    rec("title",                  "宝贝名称",       &R::title,           Q),
    rec("cid",                    "宝贝类目",       &R::cid,             B),
    lit("seller_cids",            "店铺类目",       "",                  Q),
    lit("stuff_status",           "新旧程度",       "1",                 B),
    rec("location_state",         "省",             &R::location_state,  Q),
    rec("location_city",          "城市",           &R::location_city,   Q),
    lit("item_type",              "出售方式",       "1",                 B),
    rec("price",                  "宝贝价格",       &R::price,           B),
    lit("auction_increment",      "加价幅度",       "0",                 B),
    rec("num",                    "宝贝数量",       &R::num,             B),
    rec("valid_thru",             "有效期",         &R::valid_thru,      B),
    rec("freight_payer",          "运费承担",       &R::freight_payer,   B),
    lit("post_fee",               "平邮",           "",                  B),
    lit("ems_fee",                "EMS",            "",                  B),
    lit("express_fee",            "快递",           "",                  B),
    lit("has_invoice",            "发票",           "0",                 B),
    lit("has_warranty",           "保修",           "0",                 B),
    lit("approve_status",         "放入仓库",       "1",                 B),
    lit("has_showcase",           "橱窗推荐",       "0",                 B),
    rec("list_time",              "开始时间",       &R::list_time,       Q),
    rec("description",            "宝贝描述",       &R::description,     H),
    rec("cateProps",              "宝贝属性",       &R::cateProps,       Q),
    lit("postage_id",             "邮费模版ID",     "0",                 B),
    lit("has_discount",           "会员打折",       "0",                 B),
    rec("modified",               "修改时间",       &R::modified,        Q),
    rec("upload_fail_msg",        "上传状态",       &R::upload_fail_msg, B),
    lit("picture_status",         "图片状态",       "",                  B),
    lit("auction_point",          "返点比例",       "0",                 B),
    rec("picture",                "新图片",         &R::picture,         Q),
    lit("video",                  "视频",           "",                  Q),
    rec("skuProps",               "销售属性组合",   &R::skuProps,        Q),
    rec("inputPids",              "用户输入ID串",   &R::inputPids,       Q),
    rec("inputValues",            "用户输入名-值对", &R::inputValues,    Q),
    lit("outer_id",               "商家编码",       "",                  Q),
    rec("propAlias",              "销售属性别名",   &R::propAlias,       Q),
    lit("auto_fill",              "代充类型",       "0",                 B),
    rec("num_id",                 "数字ID",         &R::num_id,          B),
    lit("local_cid",              "本地ID",         "0",                 B),
    lit("navigation_type",        "宝贝分类",       "2",                 B),
    lit("user_name",              "账户名称",       "",                  B),
    lit("syncStatus",             "宝贝状态",       "1",                 B),
    lit("is_lighting_consigment", "闪电发货",       "0",                 B),
    lit("is_xinpin",              "新品",           "0",                 B),
    rec("foodparame",             "食品专项",       &R::foodparame,      B),
    rec("features",               "尺码库",         &R::features,        Q),
    rec("item_size",              "物流体积",       &R::item_size,       B),
    rec("item_weight",            "物流重量",       &R::item_weight,     B),
    rec("wireless_desc",          "无线详情",       &R::wireless_desc,   H),
    rec("subtitle",               "宝贝卖点",       &R::subtitle,        Q),
};

// The 4.X layout leaves every name empty because its header is the label line alone; it writes
// num_id in two columns and ends with the item link.
constexpr Column kColumns4[] = {
    rec("", "宝贝名称",        &R::title,           Q),
    rec("", "宝贝类目",        &R::cid,             B),
    lit("", "店铺类目",        "",                  Q),
    lit("", "新旧程度",        "0",                 B),
    rec("", "省",              &R::location_state,  Q),
    rec("", "城市",            &R::location_city,   Q),
    lit("", "出售方式",        "1",                 Q),
    rec("", "宝贝价格",        &R::price,           B),
    lit("", "加价幅度",        "0",                 B),
    rec("", "宝贝数量",        &R::num,             B),
    rec("", "有效期",          &R::valid_thru,      B),
    rec("", "运费承担",        &R::freight_payer,   B),
    lit("", "平邮",            "",                  B),
    lit("", "EMS",             "",                  B),
    lit("", "快递",            "",                  B),
    lit("", "付款方式",        "",                  B),
    lit("", "支付宝",          "",                  B),
    lit("", "发票",            "0",                 B),
    lit("", "保修",            "0",                 B),
    lit("", "自动重发",        "1",                 B),
    lit("", "放入仓库",        "0",                 B),
    lit("", "橱窗推荐",        "1",                 B),
    rec("", "开始时间",        &R::list_time,       Q),
    lit("", "心情故事",        "",                  B),
    rec("", "宝贝描述",        &R::description,     H),
    lit("", "宝贝图片",        "",                  B),
    rec("", "宝贝属性",        &R::cateProps,       Q),
    lit("", "团购价",          "",                  B),
    lit("", "最小团购件数",    "",                  B),
    lit("", "邮费模版ID",      "0",                 B),
    lit("", "会员打折",        "0",                 B),
    rec("", "修改时间",        &R::modified,        Q),
    rec("", "上传状态",        &R::upload_fail_msg, B),
    lit("", "图片状态",        "",                  B),
    lit("", "返点比例",        "0",                 B),
    rec("", "新图片",          &R::picture,         Q),
    lit("", "视频",            "",                  Q),
    rec("", "销售属性组合",    &R::skuProps,        Q),
    rec("", "用户输入ID串",    &R::inputPids,       Q),
    rec("", "用户输入名-值对", &R::inputValues,     Q),
    lit("", "商家编码",        "",                  Q),
    rec("", "销售属性别名",    &R::propAlias,       Q, ";"),
    lit("", "代充类型",        "0",                 B),
    rec("", "宝贝编号",        &R::num_id,          Q),
    rec("", "数字ID",          &R::num_id,          B),
    {"", "宝贝链接", From::MallLink, &R::num_id, "&", Q},
};
// clang-format on

static_assert(std::size(kColumns5) == 49);
// These counts are the ones column_count() reports and the 5.X version line's comma count follows
// from, so adding or dropping a column must change them too.
static_assert(std::size(kColumns4) == 46);

std::span<const Column> columns(PackageVariant variant) {
    if (variant == PackageVariant::Taobao4) {
        return kColumns4;
    }
    return kColumns5;
}

// Joins one string member of every column, chosen by a pointer to member, with commas between and
// none at the ends.
std::string joined(std::span<const Column> table, std::string_view Column::*part) {
    std::string line;
    for (const auto& column : table) {
        if (!line.empty()) {
            line += ',';
        }
        line += column.*part;
    }
    return line;
}

}  // namespace

// For 5.X, 49 columns give a version line with 47 commas, then a line of English names and a line
// of labels; 4.X has only the label line, which ends in a space before CR LF.
std::string package_header(PackageVariant variant) {
    const auto table = columns(variant);
    if (variant == PackageVariant::Taobao4) {
        return joined(table, &Column::label) + " \r\n";
    }
    // The first line has one field fewer than the rows.
    return "version 1.00" + std::string(table.size() - 2, ',') + "\r\n" +
           joined(table, &Column::name) + "\r\n" + joined(table, &Column::label) + "\r\n";
}

// Reads the layout table once and makes one field per column in table order, so the row always has
// column_count() fields.
PackageRow build_row(const ItemRecord& record, PackageVariant variant,
                     std::string_view mall_item_host) {
    PackageRow row;
    const auto table = columns(variant);
    row.reserve(table.size());
    for (const auto& column : table) {
        PackageField field;
        switch (column.from) {
            case From::Constant:
                // Constant columns ignore the record.
                field.text = column.text;
                break;
            case From::Record:
                // The record value comes first, then the column's suffix, which is empty for most
                // columns.
                field.text = record.*column.field;
                field.text += column.text;
                break;
            case From::MallLink:
                field.text = "http://";
                field.text += mall_item_host;
                field.text += "/item.htm?id=";
                field.text += record.*column.field;
                field.text += column.text;
                break;
        }
        // Bare is the only unquoted kind; Html fields are both quoted and flagged as html.
        field.quoted = column.quote != Quote::Bare;
        field.html = column.quote == Quote::Html;
        row.push_back(std::move(field));
    }
    return row;
}

// Taken from the same table, so it stays in step with build_row() and package_header().
std::size_t column_count(PackageVariant variant) {
    return columns(variant).size();
}

}  // namespace tovrel::generation
