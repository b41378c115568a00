#pragma once

#include <string>
#include <string_view>
#include <vector>

// Shop listing pages and single item pages shaped like the marketplace's: one page layout per
// listing template, the item count line, the pager with its page information, and the sort
// bar and page-jump box around the item area. Pages are built as UTF-8 and served as GBK.

namespace tovrel::marketsim {

/// One item on a listing page.
struct ShopItem {
    std::string id;
    std::string title;
    std::string price;
    bool plain_link = false;  ///< "普通" layouts: the link has no "&" after the id
    bool no_price = false;    ///< the item shows no price element
};

/// How the pager writes "current/total".
enum class PageInfoForm {
    Quoted = 1,        ///< <span class="page-info">
    Unquoted = 2,      ///< <span class=page-info>
    MallQuoted = 3,    ///< <b class="ui-page-s-len">
    MallUnquoted = 4,  ///< <b class=ui-page-s-len>
    None = 0,          ///< no pager information at all
};

/// What one listing page shows.
struct ListingPage {
    std::string shop_name;
    int layout = 2;  ///< listing template 1 to 7, or 8: the later (2018) form
    std::vector<ShopItem> items;
    std::string count;  ///< the item count shown ("" leaves the count line out)
    PageInfoForm info_form = PageInfoForm::Quoted;
    int current = 1;
    int total = 1;
    /// Items in the page's layout placed before the sort bar and after the page-jump box, where
    /// a reader that looks only at the item area never sees them.
    std::vector<ShopItem> outside_items;
};

/// The page as UTF-8 HTML.
std::string listing_page_html(const ListingPage& page);

/// The id forms an item page can carry its id in.
enum class ItemIdForm {
    None = 0,
    DoubleQuoted = 1,     ///< itemId:"…",
    SingleQuoted = 2,     ///< itemId:'…',
    HiddenInput = 3,      ///< name="item_id" value="…"/>
    JsInput = 4,          ///< id="J_itemId" value='…'/>
    BlankThenSingle = 5,  ///< a blank itemId:"  ", then the id as itemId:'…',
    Padded = 6,           ///< later pages: itemId           : '…',
};

/// A single item page as UTF-8 HTML: the id in one form, the title as "<title>" (title_form
/// 1), "<title >" (2) or not at all (0).
std::string single_item_html(std::string_view id, ItemIdForm form, int title_form,
                             std::string_view title);

/// UTF-8 text as GBK bytes (characters GBK lacks become "?").
std::string utf8_to_gbk_bytes(std::string_view utf8);

}  // namespace tovrel::marketsim
