#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/base/gui_app.h"
#include "gui/main_window/main_window.h"
#include "gui/startup/startup_sequence.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

class QAbstractButton;
class QWidget;

namespace tovrel::test {

/// A caption written as a UTF-16 literal (u"生成数据包") as a QString.
inline QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

/// Stands in for the person in front of the window: every message box, question, file dialog
/// and modal dialog goes through here while it lives. Messages and questions are recorded;
/// questions and file dialogs are answered from queues (-1 and "" once a queue is empty); modal
/// dialogs by `exec` (rejected when empty); windows that stay open are kept in `shown`.
class DialogScript {
public:
    struct Asked {
        QString title;
        QString text;
        QStringList buttons;
    };
    struct FileAsked {
        QString caption;
        QString filter;
        bool save = false;
    };

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    std::vector<std::pair<QString, QString>> messages;  ///< title, text
    std::vector<Asked> questions;
    std::deque<int> answers;
    std::vector<FileAsked> files_asked;
    std::deque<QString> files;
    std::function<int(QDialog*)> exec;
    std::vector<QString> executed;  ///< class names of the modal dialogs run, in order
    QList<QPointer<QDialog>> shown;

    /// True when a message with this title and text was shown.
    bool saw(const QString& title, const QString& text) const;
};

/// The simulator with every service, a run directory whose endpoints point at it (description
/// pictures off, package version 5), HOME set to that directory so a default package path
/// stays inside it, the program started on it through the start-up sequence, and the main
/// window (not shown). Check started().
class WindowOnSim {
public:
    explicit WindowOnSim(marketsim::PoolEntries pool = marketsim::PoolEntries::PageSources);
    ~WindowOnSim();

    bool started() const { return m_started; }

    /// The child of the window with that object name, or null.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    /// Clicks the button with that object name; false when there is none or it is disabled.
    bool click(const QString& name) const;
    /// Whether the control with that object name is enabled (false when there is none).
    bool enabled(const QString& name) const;

    /// "https://<label>.shop.localhost:<port>/".
    std::string shop(std::string_view label) const;
    /// The address of a single item page with the id in its first form and a title.
    std::string single_item(std::string_view id) const;

    marketsim::Server server;
    TempHome home;
    std::unique_ptr<gui::GuiApp> app;
    gui::StartupReport report;
    std::unique_ptr<gui::MainWindow> window;

private:
    bool m_started = false;
    QByteArray m_old_home;
};

}  // namespace tovrel::test
