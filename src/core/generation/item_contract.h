#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/activity_log.h"
#include "core/generation/block_page.h"
#include "core/generation/category_answers.h"
#include "core/generation/item_record.h"
#include "core/generation/run_control.h"
#include "core/generation/shared_text.h"
#include "core/options_snapshot.h"
#include "core/web/credential_pool.h"
#include "core/web/web_context.h"

// What a worker hands an item to and what it gets back. Every step of an item (details,
// category, descriptions, pictures, mall sale properties) takes the job and the item's work and
// nothing else, so that the steps need nothing from the run that drives them.

namespace tovrel::generation {

/// One item as a worker hands it to the pipeline. Build it with designated initialisers:
/// ItemJob{.num_id = id, .worker = 1, ..., .options = options}.
struct ItemJob {
    std::string num_id;  ///< the item id: the row's "ID" column, the record's num_id
    int worker = 0;      ///< worker number, 1 to 5
    int row = 0;         ///< row number m, from 1
    int total = 0;       ///< rows of the run
    const web::Credential* credential = nullptr;  ///< this item's pool entry; null when empty
    RunControl& control;                          ///< checkpoint() between steps
    web::WebContext web;                          ///< for requests; carries the run's cancel token
    ActivityLog log;                              ///< time-stamped lines to the window
    const OptionsSnapshot& options;               ///< Settings and option controls, read when used
    std::filesystem::path home = {};              ///< run directory; "" keeps no category cache
    /// The run's PictureFolder: the item's pictures go there.
    std::filesystem::path picture_folder = {};
    /// The run's API-tools answers by category; null fetches them for every item.
    CategoryAnswers* category_answers = nullptr;
    /// Where the item's steps add each picture file they write; null keeps no account.
    std::vector<std::filesystem::path>* pictures_written = nullptr;
};

/// What the pipeline made of one item.
struct ItemResult {
    ItemRecord record;   ///< the item succeeded when its title is not empty
    std::string reason;  ///< for an item without title: a short reason a seller can act on
    /// A login, verification or anti-robot page came instead of the item: the item is not
    /// done, and the run asks it again after a login. The record then holds nothing of it.
    BlockPage block_page = BlockPage::None;
    /// The item's data named no leaf category: the row is written with its category column
    /// empty, and the run tells the seller to choose the category in the listing tool.
    bool category_to_choose = false;
    /// Where a person passes the check the block page names ("" when it names none, and for a
    /// login, which the login page serves).
    std::string verification_address;
};

/// One sale-property value read from today's item data, where no page markup shows it.
struct DataSaleValue {
    std::string key;      ///< "pid:vid"; ids may be negative for values the seller made up
    std::string name;     ///< the value's name as the seller shows it
    std::string picture;  ///< protocol-relative picture address; "" for none
};

/// The work the steps of one item share and hand on to each other. Owned by the worker;
/// discarded after the item.
struct ItemContext {
    /// ItemPage: the item source's answer as UTF-8 text (NUL bytes turned into blanks before
    /// the GBK bytes were decoded). Positions the marketplace rules give in bytes are GBK bytes
    /// of this text (gbk::utf8_offset maps them).
    std::string page = {};
    /// The mall flag: true for a mall (Tmall) page, which picks the mall markers and patterns.
    bool mall = false;
    /// PropertyList: "name:value;" entries from the mobile detail service, in its order, with
    /// the food-safety entries taken out. The category step resolves it in place.
    std::string property_list = {};
    /// True when the item source did not answer in time; the page is then empty.
    bool timed_out = false;
    /// The item's CategoryData as the category step loaded it; the mall sale-property
    /// conversion at the end of the item reads it again.
    SharedText category_data = {};
    /// True when the item was read from today's data object (the page's app context, the 2019
    /// mobile objects or the data gateway) instead of the older page markup: the steps after the
    /// details then take the pictures and sale values below instead of searching the page.
    bool from_data = false;
    /// From today's data: the gallery pictures in order, protocol-relative.
    std::vector<std::string> main_pictures = {};
    /// From today's data: the sale-property values in order.
    std::vector<DataSaleValue> sale_values = {};
    /// From today's data: where the description is, as the data names it ("" for nowhere).
    std::string description_address = {};
    /// What the steps have made of the item so far; the pipeline hands it back.
    ItemResult result = {};
};

/// The per-item work of a run: turns one row into the item's record. Called from the five
/// workers at once.
class ItemPipeline {
public:
    virtual ~ItemPipeline() = default;
    /// Processes one item; may return early with what it has once job.control.checkpoint()
    /// answers false.
    virtual ItemResult process(const ItemJob& job) = 0;
};

}  // namespace tovrel::generation
