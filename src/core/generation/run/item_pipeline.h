#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/activity_log.h"
#include "core/generation/category/category_answers.h"
#include "core/generation/item/block_pages.h"
#include "core/generation/item_record.h"
#include "core/generation/run/run_control.h"
#include "core/options_snapshot.h"
#include "core/web/credential_pool.h"
#include "core/web/web_context.h"

namespace tovrel::generation {

/// One item as a worker hands it to the pipeline.
struct ItemJob {
    std::string id;                            ///< the row's "ID" column
    int worker = 0;                            ///< worker number, 1 to 5
    int row = 0;                               ///< row number m, from 1
    int total = 0;                             ///< rows of the run
    const web::Credential* credential;         ///< this item's entry of the pool; null when empty
    RunControl& control;                       ///< checkpoint() between steps
    web::WebContext web;                       ///< for requests; carries the run's cancel token
    ActivityLog log;                           ///< time-stamped lines to the window
    const OptionsSnapshot* options = nullptr;  ///< option controls; null reads all as off
    std::filesystem::path home = {};           ///< run directory; "" keeps no category cache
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
    /// done, and the run asks it again after a login.
    BlockPage block_page = BlockPage::None;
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
