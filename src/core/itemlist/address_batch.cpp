/*
 * Adds item addresses pasted or loaded from a file. It splits the text into pieces per line and
 * per link, and a paste naming at most one item goes whole through AnalyseAddress. Otherwise every
 * piece that names an item goes through AnalyseItemQuietly in order, with the duplicate count kept
 * in ctx.state, and each piece giving no item is logged. A summary line closes the batch. File
 * bytes are read as UTF-8 when valid, otherwise as GBK.
 */
#include "core/itemlist/address_batch.h"

#include <algorithm>

#include "core/activity_log.h"
#include "core/itemlist/address_batch_log.h"
#include "core/itemlist/item_link.h"
#include "core/text/codepage.h"
#include "core/text/markers.h"
#include "core/text/utf8_scan.h"
#include "core/web/cancel_token.h"

namespace tovrel::itemlist {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool cancelled(const ListingContext& ctx) {
    // A null cancel token means the batch is never cancelled.
    return ctx.web.cancel != nullptr && ctx.web.cancel->cancelled();
}

// The pieces of one line, appended in order.
void split_line(std::string_view line, const web::Endpoints& endpoints,
                std::vector<AddressPiece>& pieces) {
    line = text::trim(line);
    if (line.empty())
        return;
    // A line holding links contributes only its links; the text around them is dropped.
    const std::vector<std::string_view> links = links_in(line);
    for (std::string_view link : links)
        pieces.push_back({std::string(link), true});
    if (!links.empty())
        return;
    // A line without links stays one piece, and it names an item only when it is a bare id.
    const bool bare_id = read_item_link(line, endpoints).kind == ItemLinkKind::ItemId;
    pieces.push_back({std::string(line), bare_id});
}

PasteResult add_one(const ListingContext& ctx, std::string_view pasted) {
    PasteResult result;
    result.outcome = AnalyseAddress(ctx, CollectMode::Item, pasted);
    result.added = result.outcome == AnalysisOutcome::ItemAdded ? 1 : 0;
    // AnalyseAddress resets the count before analysing, so it holds only this address's
    // duplicates.
    result.skipped = ctx.state.skipped_duplicates;
    result.unrecognised = result.outcome == AnalysisOutcome::WrongAddress ? 1 : 0;
    return result;
}

}  // namespace

std::vector<AddressPiece> split_pasted_addresses(std::string_view pasted,
                                                 const web::Endpoints& endpoints) {
    std::vector<AddressPiece> pieces;
    // CR LF, LF and CR all end a line; the blank lines between them are dropped.
    while (!pasted.empty()) {
        // CR and LF each end a line, so "a\r\nb" yields "a", an empty line and "b"; split_line
        // drops the empty one.
        const std::size_t end = pasted.find_first_of("\r\n");
        split_line(pasted.substr(0, end), endpoints, pieces);
        pasted = end == std::string_view::npos ? std::string_view() : pasted.substr(end + 1);
    }
    return pieces;
}

PasteResult AddItemAddresses(const ListingContext& ctx, std::string_view pasted) {
    const std::vector<AddressPiece> pieces = split_pasted_addresses(pasted, ctx.web.endpoints);
    // For example, one link plus a line of plain text counts 1, so the whole text goes to
    // AnalyseAddress.
    const auto items = std::count_if(pieces.begin(), pieces.end(),
                                     [](const AddressPiece& piece) { return piece.names_item; });
    // One address logs what it always logged, whatever else the text holds.
    if (items <= 1)
        return add_one(ctx, pasted);

    PasteResult result;
    result.several = true;
    // AnalyseItemQuietly resets nothing itself, so the batch resets once here for all its items.
    ctx.state.SearchBase.clear();
    ctx.state.SearchKind = 0;
    ctx.state.skipped_duplicates = 0;
    const ActivityLog log(ctx.ui);
    for (const AddressPiece& piece : pieces) {
        if (cancelled(ctx))
            break;
        if (piece.names_item) {
            const AnalysisOutcome outcome = AnalyseItemQuietly(ctx, piece.text);
            if (outcome == AnalysisOutcome::ItemAdded)
                ++result.added;
            // Every outcome except WrongAddress ends the piece here, AlreadyListed included; only
            // wrong addresses fall through to be counted.
            if (outcome != AnalysisOutcome::WrongAddress)
                continue;
            // A request cut short by closing says nothing about the address.
            if (cancelled(ctx))
                break;
        }
        // Pieces that name no item reach this point directly and are counted as unrecognised too.
        ++result.unrecognised;
        log.write(AddressBatchLog::NoItem, {piece.text});
    }
    result.skipped = ctx.state.skipped_duplicates;
    log.write(AddressBatchLog::Summary, {result.added, result.skipped, result.unrecognised});
    // Added rows take precedence, then duplicates; a batch with neither reports WrongAddress.
    if (result.added > 0)
        result.outcome = AnalysisOutcome::ItemAdded;
    else if (result.skipped > 0)
        result.outcome = AnalysisOutcome::AlreadyListed;
    else
        result.outcome = AnalysisOutcome::WrongAddress;
    return result;
}

std::string address_file_text(std::string_view bytes) {
    std::string_view body = bytes;
    if (body.starts_with(kUtf8Bom))
        body.remove_prefix(kUtf8Bom.size());
    // first_invalid returning the size means every byte of the body is valid UTF-8.
    if (text::utf8::first_invalid(body) == body.size())
        return std::string(body);
    return text::GbkToUtf8(bytes);
}

}  // namespace tovrel::itemlist
