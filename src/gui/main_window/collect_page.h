#pragma once

#include <QWidget>

#include "core/itemlist/collect_mode.h"
#include "core/ui.h"
#include "gui/run/control_states.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tovrel::gui {

struct GuiApp;
class ActivityLogView;
class AddToList;
class AddressBox;
class ItemListModel;
class ListCommands;
class RunControls;

/// The page "采集": the address box with "添加到列表", the package path with "更改", the item
/// list with its commands and count, the run controls with a progress bar, and the activity
/// log. Controls are enabled by what the page is busy with.
class CollectPage : public QWidget {
    Q_OBJECT
public:
    explicit CollectPage(GuiApp& app, QWidget* parent = nullptr);
    ~CollectPage() override;

    /// The collection mode that "添加到列表" analyses the address in.
    void set_mode(itemlist::CollectMode mode) { m_mode = mode; }
    itemlist::CollectMode mode() const { return m_mode; }
    /// The address caption "透明标签1".
    void set_address_caption(const QString& caption);

    AddressBox* address_box() const { return m_address; }
    ActivityLogView* log_view() const { return m_log; }
    ItemListModel* model() const { return m_model; }
    QTableView* list_view() const { return m_view; }
    ListCommands* list_commands() const { return m_commands; }
    RunControls* run_controls() const { return m_run; }
    AddToList* add_to_list() const { return m_add; }

    /// "添加到列表".
    void analyse_address();
    /// For closing: ends the analysis, a list file in hand and a run, and waits for them.
    void shut_down();

private:
    QWidget* build_address_row();
    QWidget* build_path_row();
    QWidget* build_list_area();
    QWidget* build_count_row();
    QWidget* build_log_tabs();
    QPushButton* make_button(const QString& form_name, const QString& caption);
    void update_controls();
    void show_count();

    GuiApp& m_app;
    itemlist::CollectMode m_mode = itemlist::CollectMode::Item;
    PageActivity m_activity;

    QLabel* m_address_caption = nullptr;
    AddressBox* m_address = nullptr;
    QLineEdit* m_path_box = nullptr;
    QTableView* m_view = nullptr;
    ItemListModel* m_model = nullptr;
    QLabel* m_count = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_skip_duplicates = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
    ActivityLogView* m_log = nullptr;

    ListCommands* m_commands = nullptr;
    RunControls* m_run = nullptr;
    AddToList* m_add = nullptr;
};

}  // namespace tovrel::gui
