#pragma once

#include <QObject>
#include <optional>

#include "gui/base/background_job.h"

class QMenu;
class QTableView;
class QWidget;

namespace tovrel::gui {

struct GuiApp;
class ItemListModel;

/// The user's commands on the item list: "删除", "清空", "导入列表", "导出列表" and the pop-up
/// "列表菜单" (open the address, copy the address or the title, delete). List files are read
/// and written on a thread of their own.
class ListCommands : public QObject {
    Q_OBJECT
public:
    ListCommands(GuiApp& app, QTableView* view, ItemListModel* model, QWidget* window);

    /// "删除": removes the rows selected in the view.
    void delete_selected();
    /// "清空": removes every row.
    void clear();
    /// "导入列表": replaces the list with the rows of a chosen list file.
    void import_list();
    /// "导出列表": writes the list to a chosen list file; nothing when the list is empty.
    void export_list();
    /// "用IE打开宝贝链接": the current row's address in the default web browser.
    void open_address();
    /// "复制宝贝地址": the current row's address to the clipboard ("" without a current row).
    void copy_address();
    /// "复制宝贝名称": the current row's title to the clipboard ("" without a current row).
    void copy_title();
    /// "用EXCEL打开宝贝列表": the list in the desktop's spreadsheet program.
    void open_spreadsheet();

    /// The pop-up "列表菜单".
    QMenu* menu() const { return m_menu; }
    /// True while a list file is read or written.
    bool busy() const { return m_job.busy(); }
    /// For closing: waits for a list file in hand.
    void shut_down() { m_job.shut_down(); }

signals:
    /// A list file started (true) or finished (false) being read or written.
    void busyChanged(bool busy);

private:
    std::optional<int> current_row() const;
    void build_menu();

    GuiApp& m_app;
    QTableView* m_view;
    ItemListModel* m_model;
    QWidget* m_window;
    QMenu* m_menu = nullptr;
    BackgroundJob m_job;
};

}  // namespace tovrel::gui
