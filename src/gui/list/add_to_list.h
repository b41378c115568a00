#pragma once

#include <QObject>
#include <memory>

#include "core/itemlist/collect_mode.h"
#include "core/itemlist/listing_state.h"
#include "core/web/cancel_token.h"
#include "gui/base/background_job.h"

namespace tovrel::gui {

struct GuiApp;

/// "添加到列表": analyses the address on a thread of its own, so the window stays responsive
/// while pages are fetched; rows reach the list view through the list's observers and log lines
/// through the Ui. One analysis at a time: a second one would overwrite the listing state the
/// first is still reading.
class AddToList : public QObject {
    Q_OBJECT
public:
    explicit AddToList(GuiApp& app, QObject* parent = nullptr);

    /// Starts the analysis of `address` in `mode` (in "单品" a paste of many addresses adds
    /// each), leaving out items whose id is listed already when `skip_duplicates` is set; false
    /// while one is busy.
    bool start(itemlist::CollectMode mode, const QString& address, bool skip_duplicates = false);
    /// True while an analysis runs.
    bool busy() const { return m_job.busy(); }
    /// For closing: ends the requests in flight and waits for the analysis to return.
    void shut_down();

signals:
    /// An analysis started (true) or ended (false).
    void busyChanged(bool busy);

private:
    GuiApp& m_app;
    itemlist::ListingState m_state;
    std::unique_ptr<web::CancelToken> m_cancel;
    BackgroundJob m_job;
};

}  // namespace tovrel::gui
