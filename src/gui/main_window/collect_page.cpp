/*
 * Builds the collect page from five stacked rows and wires their buttons to three helpers.
 * ListCommands handles delete, clear, import and export; RunControls handles the path, start,
 * retry, pause and stop; AddToList analyses the address. Each helper's busy or running signal sets
 * one flag of m_activity, and update_controls turns the flags into enabled states. Settling also
 * disables pause and stop. The helpers are created after the rows because they take widgets the
 * rows create, and buttons kept only in layouts are found again with findChild.
 */
#include "gui/main_window/collect_page.h"
#include "gui/login/login_entry.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/artwork/artwork.h"
#include "gui/base/form_names.h"
#include "gui/base/gui_app.h"
#include "gui/list/add_to_list.h"
#include "gui/list/item_list_columns.h"
#include "gui/list/item_list_model.h"
#include "gui/list/list_commands.h"
#include "gui/main_window/activity_log_view.h"
#include "gui/main_window/address_box.h"
#include "gui/run/run_controls.h"

namespace tovrel::gui {
namespace {

constexpr int kListWidth = 564;
constexpr int kListHeight = 248;
// Row height in pixels, applied to every row by the fixed vertical header.
constexpr int kRowHeight = 20;

// Wraps a named caption in a named frame with a margin-free layout. The frame goes out through
// frame_out for the caller's layout, and the label is returned so its text can change later.
QLabel* caption_on_frame(QWidget* parent, const QString& frame_name, const QString& label_name,
                         const QString& text, QWidget** frame_out) {
    auto* frame = new QFrame(parent);
    set_form_name(frame, frame_name);
    auto* label = new QLabel(text, frame);
    set_form_name(label, label_name, text);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    *frame_out = frame;
    return label;
}

}  // namespace

CollectPage::CollectPage(GuiApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
    set_form_name(this, QStringLiteral("采集"));
    // Created first: build_list_area sets it on the table view, and it shows m_app.list.
    m_model = new ItemListModel(m_app.list, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    layout->addWidget(build_address_row());
    layout->addWidget(build_path_row());
    layout->addWidget(build_list_area());
    layout->addWidget(build_count_row());
    // Stretch factor 1 gives any extra height to the log tabs; the rows above keep their own
    // heights.
    layout->addWidget(build_log_tabs(), 1);

    // Created only after the rows, because they take m_view, m_model, m_path_box, m_pause, m_stop
    // and m_progress, which are null until the build_ methods have run.
    m_commands = new ListCommands(m_app, m_view, m_model, this);
    m_run = new RunControls(
        m_app, RunControls::Widgets{m_path_box, m_pause, m_stop, m_progress, m_model, this});
    m_add = new AddToList(m_app, this);

    // The buttons made by make_button are held only by layouts, so they are looked up by the form
    // name passed to make_button; findChild searches all descendants, the rows' widgets included.
    const auto button = [this](const char16_t* name) {
        return findChild<QPushButton*>(QString::fromUtf16(name));
    };
    connect(button(u"添加到列表"), &QPushButton::clicked, this, &CollectPage::analyse_address);
    // Enter in the address box does what the button does, while the button is there to click.
    connect(m_address, &QLineEdit::returnPressed, this, [this, add = button(u"添加到列表")] {
        if (add->isEnabled())
            analyse_address();
    });
    connect(button(u"添加到列表2"), &QPushButton::clicked, m_run, &RunControls::choose_path);
    connect(button(u"按钮6"), &QPushButton::clicked, m_commands, &ListCommands::delete_selected);
    connect(button(u"按钮7"), &QPushButton::clicked, m_commands, &ListCommands::clear);
    connect(button(u"添加到列表1"), &QPushButton::clicked, m_commands, &ListCommands::import_list);
    connect(button(u"按钮8"), &QPushButton::clicked, m_commands, &ListCommands::export_list);
    connect(button(u"开始"), &QPushButton::clicked, m_run, &RunControls::start_run);
    connect(button(u"重试失败按钮"), &QPushButton::clicked, m_run, &RunControls::retry_failed);
    connect(m_pause, &QPushButton::clicked, m_run, &RunControls::pause_or_resume);
    connect(m_stop, &QPushButton::clicked, m_run, &RunControls::stop);

    // Each helper reports one activity. Its flag is stored before update_controls recomputes the
    // controls from all three flags.
    connect(m_add, &AddToList::busyChanged, this, [this](bool busy) {
        m_activity.listing = busy;
        update_controls();
    });
    connect(m_commands, &ListCommands::busyChanged, this, [this](bool busy) {
        m_activity.list_file = busy;
        update_controls();
    });
    connect(m_run, &RunControls::runningChanged, this, [this](bool running) {
        m_activity.running = running;
        update_controls();
    });
    // Settling has no flag in m_activity; update_controls reads m_run->settling() itself.
    connect(m_run, &RunControls::settlingChanged, this, &CollectPage::update_controls);
    // Inserts, removals and resets all change the row count, so each one refreshes the label.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CollectPage::show_count);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CollectPage::show_count);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CollectPage::show_count);
    // The starting state: the count shows the rows already in the list, and the controls follow
    // m_activity's initial flags.
    show_count();
    update_controls();
}

CollectPage::~CollectPage() {
    // Runs in the destructor body, so the helpers stop before the page's child widgets they use
    // are destroyed.
    shut_down();
}

void CollectPage::shut_down() {
    m_add->shut_down();
    m_commands->shut_down();
    m_run->shut_down();
}

QPushButton* CollectPage::make_button(const QString& form_name, const QString& caption) {
    // Parented to the page for now; adding the button to a row's layout later reparents it to that
    // row.
    auto* button = new QPushButton(caption, this);
    set_form_name(button, form_name, caption);
    return button;
}

QWidget* CollectPage::build_address_row() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* frame = nullptr;
    // Kept so set_address_caption can change the caption when the mode changes.
    m_address_caption =
        caption_on_frame(row, QStringLiteral("图片框2"), QStringLiteral("透明标签1"),
                         QStringLiteral("商品地址："), &frame);
    layout->addWidget(frame);
    // The callback reads m_mode at focus loss, so the placeholder follows set_mode without the box
    // being told.
    m_address = new AddressBox([this] { return m_mode; }, row);
    layout->addWidget(m_address, 1);
    layout->addWidget(make_button(QStringLiteral("添加到列表"), QStringLiteral("添加到列表")));
    // The form writes this button's caption "3" in a symbol font, where it is an arrow: the
    // arrow is drawn, and the button's purpose is its tooltip and its name for assistive tools.
    QPushButton* login = make_button(QStringLiteral("按钮3"), QString());
    login->setIcon(login_icon());
    login->setToolTip(QStringLiteral("登录"));
    login->setAccessibleName(QStringLiteral("登录"));
    login->setFixedSize(32, 30);
    connect(login, &QPushButton::clicked, this,
            [this] { open_login_window(m_app.app.cookies(), m_app.app.endpoints(), this); });
    layout->addWidget(login);
    return row;
}

QWidget* CollectPage::build_path_row() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* frame = nullptr;
    caption_on_frame(row, QStringLiteral("画板1"), QStringLiteral("透明标签5"),
                     QStringLiteral("保存路径："), &frame);
    layout->addWidget(frame);
    m_path_box = new QLineEdit(row);
    set_form_name(m_path_box, QStringLiteral("编辑框3"), QStringLiteral("保存路径"));
    // The path comes from "更改" (which checks the file name) or the default at the start.
    m_path_box->setReadOnly(true);
    layout->addWidget(m_path_box, 1);
    layout->addWidget(make_button(QStringLiteral("添加到列表2"), QStringLiteral("更改")));
    return row;
}

QWidget* CollectPage::build_list_area() {
    auto* area = new QWidget(this);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    m_view = new QTableView(area);
    set_form_name(m_view, QStringLiteral("超级列表框1"), QStringLiteral("宝贝列表"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    // Fixed row heights keep a long list cheap to lay out.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_view->horizontalHeader()->setHighlightSections(false);
    // All five columns stay in view at any width, the row's status included.
    new ItemListColumns(m_view);
    // The list gets at least 564 px of width and a fixed 248 px of height, and takes any extra
    // width. The button column keeps its own width.
    m_view->setMinimumWidth(kListWidth);
    m_view->setFixedHeight(kListHeight);
    layout->addWidget(m_view, 1);

    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(3);
    buttons->addWidget(make_button(QStringLiteral("按钮6"), QStringLiteral("删除")));
    buttons->addWidget(make_button(QStringLiteral("按钮7"), QStringLiteral("清空")));
    buttons->addWidget(make_button(QStringLiteral("添加到列表1"), QStringLiteral("导入列表")));
    buttons->addWidget(make_button(QStringLiteral("按钮8"), QStringLiteral("导出列表")));
    // The stretch pushes the run buttons to the bottom of the column, apart from the list
    // commands.
    buttons->addStretch(1);
    buttons->addWidget(make_button(QStringLiteral("开始"), QStringLiteral("生成数据包")));
    QPushButton* retry = make_button(QStringLiteral("重试失败按钮"), QStringLiteral("重试失败"));
    retry->setToolTip(QStringLiteral("只重新生成上次失败的宝贝"));
    buttons->addWidget(retry);
    // Pause and stop are kept as members because RunControls and update_controls change them
    // directly.
    m_pause = make_button(QStringLiteral("暂停按钮"), QStringLiteral("暂停"));
    buttons->addWidget(m_pause);
    m_stop = make_button(QStringLiteral("停止按钮"), QStringLiteral("停止"));
    buttons->addWidget(m_stop);
    layout->addLayout(buttons);
    return area;
}

QWidget* CollectPage::build_count_row() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("宝贝数："), row);
    set_form_name(caption, QStringLiteral("透明标签2"), caption->text());
    layout->addWidget(caption);
    m_count = new QLabel(QStringLiteral("0"), row);
    set_form_name(m_count, QStringLiteral("透明标签4"));
    m_count->setMinimumWidth(40);
    layout->addWidget(m_count);
    // Off at the start: the list takes the same item twice unless the seller asks otherwise.
    m_skip_duplicates = new QCheckBox(QStringLiteral("跳过重复宝贝"), row);
    set_form_name(m_skip_duplicates, QStringLiteral("跳过重复选择框"), m_skip_duplicates->text());
    m_skip_duplicates->setToolTip(QStringLiteral("添加到列表时，跳过ID已在列表中的宝贝"));
    layout->addWidget(m_skip_duplicates);
    // Stretch factor 1 gives the progress bar the rest of the row's width.
    m_progress = new QProgressBar(row);
    set_form_name(m_progress, QStringLiteral("进度条"), QStringLiteral("生成进度"));
    m_progress->setFixedHeight(16);
    layout->addWidget(m_progress, 1);
    return row;
}

QWidget* CollectPage::build_log_tabs() {
    auto* tabs = new QTabWidget(this);
    set_form_name(tabs, QStringLiteral("选择夹1"));
    m_log = new ActivityLogView(tabs);
    tabs->addTab(m_log, QStringLiteral("操作记录"));
    tabs->setMinimumHeight(90);
    return tabs;
}

void CollectPage::set_address_caption(const QString& caption) {
    m_address_caption->setText(caption);
    // The caption is also set as the accessible name, so assistive tools read the new caption.
    m_address_caption->setAccessibleName(caption);
}

void CollectPage::analyse_address() {
    // Reads the mode, the address text and the duplicate choice as they are at the moment of the
    // request.
    m_add->start(m_mode, m_address->text(), m_skip_duplicates->isChecked());
}

void CollectPage::update_controls() {
    // This sets the controls from the three flags. The settling check must come after it, because
    // it overrides only pause and stop.
    apply_control_states(this, m_activity);
    if (m_run->settling()) {
        m_pause->setEnabled(false);
        m_stop->setEnabled(false);
    }
}

void CollectPage::show_count() {
    // Shows the model's row count, e.g. "0" for an empty list.
    m_count->setText(QString::number(m_model->rowCount()));
}

}  // namespace tovrel::gui
