/*
 * Runs one address analysis at a time on a BackgroundJob. start builds a ListingContext from the
 * app's web access (tied to a fresh cancel token), its Ui, the shared list and this object's
 * ListingState. It then runs the item or address analysis on the job and emits busyChanged when
 * the job starts and when it finishes. shut_down cancels the token before shutting the job down.
 */
#include "gui/list/add_to_list.h"

#include <string>

#include "core/itemlist/address_analysis.h"
#include "core/itemlist/address_batch.h"
#include "gui/base/gui_app.h"

namespace tovrel::gui {

AddToList::AddToList(GuiApp& app, QObject* parent) : QObject(parent), m_app(app) {}

bool AddToList::start(itemlist::CollectMode mode, const QString& address, bool skip_duplicates) {
    // A busy job refuses the call before the cancel token is replaced, so the running analysis
    // keeps its own token.
    if (m_job.busy())
        return false;
    m_cancel = std::make_unique<web::CancelToken>();
    const itemlist::ListingContext context{m_app.app.web(m_cancel.get()), m_app.app.ui(),
                                           m_app.list, m_state, skip_duplicates};
    // The address is copied into a std::string captured by value, so the worker never touches the
    // QString after start returns.
    const bool started = m_job.start(
        [context, mode, text = address.toStdString()] {
            // "单品" takes a paste of many addresses; one address goes as it always did.
            if (mode == itemlist::CollectMode::Item)
                itemlist::AddItemAddresses(context, text);
            else
                itemlist::AnalyseAddress(context, mode, text);
        },
        [this] { emit busyChanged(false); });
    // busyChanged(true) is emitted only when the job really started, which keeps it paired with
    // the finishing false.
    if (started)
        emit busyChanged(true);
    return started;
}

void AddToList::shut_down() {
    // Cancelling first makes requests in flight end early, so the wait in shut_down is short.
    if (m_cancel)
        m_cancel->cancel();
    m_job.shut_down();
}

}  // namespace tovrel::gui
