#pragma once

#include <string>

namespace tovrel::generation {

/// The values one item contributes to its data-package row, named by the 5.X column names.
/// All text is UTF-8; values arrive already in the form the row carries them (quotes in the
/// descriptions doubled, "&quot;" in a title as two double quotes, in aliases and input values
/// as two apostrophes).
struct ItemRecord {
    std::string title;
    std::string cid;
    std::string location_state;
    std::string location_city;
    std::string price;
    std::string num;
    std::string description;
    std::string cateProps;
    std::string picture;
    std::string skuProps;
    std::string inputPids;
    std::string inputValues;
    std::string propAlias;
    std::string num_id;
    std::string foodparame;
    std::string wireless_desc;
    std::string subtitle;

    // Set for every item and written unchanged; kept here so both variants take them from
    // one place.
    std::string valid_thru = "7";
    std::string freight_payer = "0";
    std::string upload_fail_msg = "200";
    std::string list_time;
    std::string modified;
    std::string features;
    std::string item_size;
    std::string item_weight;
};

}  // namespace tovrel::generation
