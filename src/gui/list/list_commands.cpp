/*
 * Gives the item list view its context menu and the commands behind it. The constructor builds the
 * menu once from a table of caption and member-function pairs, where null entries become
 * separators, and pops it up at the clicked point. Row commands read the view's current index or
 * selected rows through the model, while deletion and clearing go to the shared list, whose
 * observers update the model. Import and export ask for a file on the GUI thread, then run the
 * session's file work on one BackgroundJob. A heap result is shared between the worker and the
 * finishing callback, which reports the outcome and emits busyChanged(false).
 */
#include "gui/list/list_commands.h"
#include "gui/list/spreadsheet_view.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "core/itemlist/list_file.h"
#include "gui/base/gui_app.h"
#include "gui/dialogs/dialogs.h"
#include "gui/list/item_list_model.h"

namespace tovrel::gui {
namespace {

const QString kListFilter = QStringLiteral("宝贝列表文件(*.txt)");
const QString kListSuffix = QStringLiteral("txt");

// encodeName gives the file name in the platform's file-name encoding, and the path is built from
// those bytes.
std::filesystem::path native_path(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

ListCommands::ListCommands(GuiApp& app, QTableView* view, ItemListModel* model, QWidget* window)
    : QObject(window), m_app(app), m_view(view), m_model(model), m_window(window) {
    build_menu();
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_view->viewport()->mapToGlobal(at)); });
}

// clang-format off
void ListCommands::build_menu() {
    // Parented to the view, so the menu is deleted along with it.
    m_menu = new QMenu(QStringLiteral("列表菜单"), m_view);
    m_menu->setObjectName(QStringLiteral("列表菜单"));
    struct Item {
        const char16_t* caption;
        void (ListCommands::*command)();
    };
    const Item items[] = {
        {u"导出宝贝列表", &ListCommands::export_list},
        {u"用IE打开宝贝链接", &ListCommands::open_address},
        {u"用EXCEL打开宝贝列表", &ListCommands::open_spreadsheet},
        {nullptr, nullptr},
        {u"复制宝贝地址", &ListCommands::copy_address},
        {u"复制宝贝名称", &ListCommands::copy_title},
        {u"删除选中宝贝", &ListCommands::delete_selected},
        {nullptr, nullptr},
    };
    for (const Item& item : items) {
        if (item.caption == nullptr) {
            m_menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf16(item.caption);
        QAction* action = m_menu->addAction(caption);
        action->setObjectName(caption);
        // Each action calls its member function on this object when triggered.
        connect(action, &QAction::triggered, this, item.command);
    }
}
// clang-format on

void ListCommands::open_spreadsheet() {
    // Opens the spreadsheet view over the shared list and the app's paths, with the main window as
    // parent.
    open_spreadsheet_view(m_app.list, m_app.app.paths(), m_window);
}

std::optional<int> ListCommands::current_row() const {
    // The current index, not the selection, picks the row for opening and copying.
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return current.row();
}

void ListCommands::delete_selected() {
    std::vector<std::size_t> rows;
    // selectedRows gives one index per fully selected row.
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    // With nothing selected, the list is left untouched.
    if (!rows.empty())
        m_app.list.remove_rows(rows);
}

void ListCommands::clear() {
    m_app.list.clear();
}

void ListCommands::import_list() {
    // Import and export share m_job, so a second file command while one runs is ignored.
    if (m_job.busy())
        return;
    const QString file =
        choose_file(m_window, QStringLiteral("导入宝贝列表"), kListFilter, false, kListSuffix);
    if (file.isEmpty())
        return;
    // Shared by both lambdas: the worker fills it, and the finishing callback reads it afterwards.
    auto result = std::make_shared<itemlist::ImportResult>();
    const bool started = m_job.start(
        [this, result, path = native_path(file)] { *result = m_app.session.import_list(path); },
        [this, result] {
            const itemlist::ListFileMessage message = result->message();
            show_message_box(m_window, qt_text(message.title), qt_text(message.text));
            // Lines that could not be read go to the Ui after the message box.
            itemlist::report_unread_lines(*result, m_app.ui);
            emit busyChanged(false);
        });
    if (started)
        emit busyChanged(true);
}

void ListCommands::export_list() {
    // An empty list is not exported and no file dialog opens.
    if (m_job.busy() || m_app.list.empty())
        return;
    const QString file =
        choose_file(m_window, QStringLiteral("导出宝贝列表"), kListFilter, true, kListSuffix);
    if (file.isEmpty())
        return;
    auto result = std::make_shared<itemlist::ExportResult>();
    const bool started = m_job.start(
        [this, result, path = native_path(file)] { *result = m_app.session.export_list(path); },
        [this, result] {
            const itemlist::ListFileMessage message = result->message();
            // Export shows a box only when its message has text.
            if (!message.text.empty())
                show_message_box(m_window, qt_text(message.title), qt_text(message.text));
            emit busyChanged(false);
        });
    if (started)
        emit busyChanged(true);
}

void ListCommands::open_address() {
    const auto row = current_row();
    if (!row)
        return;
    // fromUserInput also takes an address written without a scheme.
    const QString address = qt_text(m_model->row(*row).address).trimmed();
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void ListCommands::copy_address() {
    const auto row = current_row();
    // With no current row, the clipboard is set to empty text.
    QGuiApplication::clipboard()->setText(row ? qt_text(m_model->row(*row).address) : QString());
}

void ListCommands::copy_title() {
    const auto row = current_row();
    // With no current row, the clipboard is set to empty text.
    QGuiApplication::clipboard()->setText(row ? qt_text(m_model->row(*row).title) : QString());
}

}  // namespace tovrel::gui
