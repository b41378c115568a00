/*
 * Builds the non-modal completion dialog from a copy of the run's counts. It shows three labelled
 * counts, a table of rows with notices when there are any, and buttons for the package folder and
 * the import help. A failures button appears only when failures is non-zero. Its panel is built on
 * the first click and inserted above the trailing stretch. Both help buttons emit the topic signal
 * before the plain help signal.
 */
#include "gui/dialogs/completion_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/generation/run/run_texts.h"
#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"

namespace tovrel::gui {
namespace {

constexpr QSize kSize(390, 182);
// Room for the failed rows once they are shown.
constexpr QSize kSizeWithFailures(640, 420);

QLabel* count_label(const QString& name, std::string_view prefix, int count, QWidget* parent) {
    // The text is the core's prefix with the count appended directly, with no separator between
    // them.
    auto* label = new QLabel(qt_text(prefix) + QString::number(count), parent);
    label->setObjectName(name);
    return label;
}

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // The caption doubles as the form name, so tests and automation find each button by its
    // visible text.
    set_form_name(b, caption, caption);
    return b;
}

}  // namespace

CompletionWindow::CompletionWindow(const RunCounts& counts, QWidget* parent)
    : QDialog(parent), m_counts(counts) {
    setWindowTitle(qt_text(generation::kCompletionCaption));
    setModal(false);
    resize(kSize);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(qt_text(generation::kCompletionHeading), this);
    heading->setObjectName(QStringLiteral("复制已经完成"));
    layout->addWidget(heading);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(
        count_label(QStringLiteral("下载总数"), generation::kCompletionTotal, counts.total, this));
    numbers->addWidget(count_label(QStringLiteral("成功下载"), generation::kCompletionSuccesses,
                                   counts.successes, this));
    numbers->addWidget(count_label(QStringLiteral("下载失败"), generation::kCompletionFailures,
                                   counts.failures, this));
    layout->addLayout(numbers);
    if (!counts.noticed.empty())
        add_notices(layout);

    auto* buttons = new QHBoxLayout;
    QPushButton* open_folder = button(QStringLiteral("打开生成数据包的文件夹"), this);
    // fromStdString reads the path's bytes as UTF-8.
    connect(open_folder, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(m_counts.package_folder.string())));
    });
    buttons->addWidget(open_folder);
    QPushButton* tutorial = button(QStringLiteral("查看上传教程及解决上传中的问题"), this);
    connect(tutorial, &QPushButton::clicked, this, [this] { ask_help(QStringLiteral("import")); });
    buttons->addWidget(tutorial);
    layout->addLayout(buttons);

    QPushButton* why = button(QStringLiteral("点击查看为什么会失败！"), this);
    // Hidden when nothing failed, so the failures panel can only be opened after a run that had
    // failures.
    why->setVisible(counts.failures != 0);
    connect(why, &QPushButton::clicked, this, &CompletionWindow::show_failures);
    layout->addWidget(why, 0, Qt::AlignLeft);
    // The stretch must stay the last item, because show_failures() inserts its panel at count() -
    // 1.
    layout->addStretch();
}

// Rows that were written but still ask something of the seller (the category to choose in the
// listing tool) are named each with what it asks, so that none is uploaded unfinished.
void CompletionWindow::add_notices(QVBoxLayout* layout) {
    auto* rows = new QTreeWidget(this);
    set_form_name(rows, QStringLiteral("需要处理的宝贝"), QStringLiteral("需要处理的宝贝"));
    rows->setRootIsDecorated(false);
    rows->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("ID"), QStringLiteral("提示")});
    for (const RowOutcome& row : m_counts.noticed) {
        rows->addTopLevelItem(new QTreeWidgetItem(
            QStringList{qt_text(row.title), qt_text(row.id), qt_text(row.notice)}));
    }
    rows->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // With the last section no longer stretching, only the title column takes the spare width,
    // while ID and notice fit their contents.
    rows->header()->setStretchLastSection(false);
    rows->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    rows->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(rows, 1);
    // A dialog with notices opens at the larger size straight away.
    resize(kSizeWithFailures);
}

// The failed rows are listed in the window itself, each with the reason the run gave, and the
// help page on failures is one click further.
void CompletionWindow::show_failures() {
    // A second click reuses the panel built on the first one, and show() brings it back if it was
    // hidden.
    if (m_failure_panel != nullptr) {
        m_failure_panel->show();
        return;
    }
    m_failure_panel = new QWidget(this);
    auto* panel = new QVBoxLayout(m_failure_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QTreeWidget(m_failure_panel);
    set_form_name(rows, QStringLiteral("失败的宝贝"), QStringLiteral("失败的宝贝"));
    rows->setRootIsDecorated(false);
    rows->setHeaderLabels(
        {QStringLiteral("名称"), QStringLiteral("ID"), QStringLiteral("失败原因")});
    for (const RowOutcome& row : m_counts.failed) {
        rows->addTopLevelItem(new QTreeWidgetItem(
            QStringList{qt_text(row.title), qt_text(row.id), qt_text(row.reason)}));
    }
    rows->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    rows->header()->setStretchLastSection(false);
    rows->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    rows->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    panel->addWidget(rows);
    auto* note =
        new QLabel(QStringLiteral("失败的宝贝仍留在宝贝列表中，稍后点“重试失败”只重新生成它们。"),
                   m_failure_panel);
    note->setWordWrap(true);
    panel->addWidget(note);
    QPushButton* help = button(QStringLiteral("失败的原因和解决办法"), m_failure_panel);
    connect(help, &QPushButton::clicked, this, [this] { ask_help(QStringLiteral("failures")); });
    panel->addWidget(help, 0, Qt::AlignLeft);

    // The cast holds because the constructor installed a QVBoxLayout on this dialog.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // count() - 1 is the stretch's index. With heading, numbers, buttons, the failures button and
    // the stretch there are 5 items, so the panel goes in at 4; with the notices table it goes in
    // at 5. Stretch factor 1 lets the panel take the extra height.
    layout->insertWidget(layout->count() - 1, m_failure_panel, 1);
    m_failure_panel->show();
    // expandedTo grows each dimension only up to 640x420 and keeps any larger one. For example,
    // 390x182 becomes 640x420, and 700x300 becomes 700x420.
    resize(size().expandedTo(kSizeWithFailures));
}

void CompletionWindow::ask_help(const QString& topic) {
    // The topic goes out first, so a listener of helpRequested already knows which page was meant.
    emit helpTopicRequested(topic);
    emit helpRequested();
}

}  // namespace tovrel::gui
