#include "gui/startup/demo_hooks.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "gui/base/background_job.h"
#include "gui/dialogs/dialogs.h"
#include "gui/list/add_to_list.h"
#include "gui/list/item_list_model.h"
#include "gui/main_window/address_box.h"
#include "gui/main_window/collect_page.h"
#include "gui/main_window/main_window.h"

namespace tovrel::gui {
namespace {

constexpr int kShopSwitch = 3;
// Long enough for the window to be laid out and painted once.
constexpr int kScreenshotDelayMs = 1500;
// Rows of a run finished before its screenshot is taken, while the run goes on.
constexpr int kRunRowsBeforeScreenshot = 8;

// Only the window's thread draws a widget; the file is written off it (the program waits for
// that write before it ends).
void save_screenshot(QWidget& widget, const QString& file, bool quit) {
    run_in_background(
        nullptr, [picture = widget.grab().toImage(), file] { return picture.save(file, "PNG"); },
        [file, quit](bool saved) {
            std::printf("screenshot: %s%s\n", file.toLocal8Bit().constData(),
                        saved ? "" : " (could not be saved)");
            std::fflush(stdout);
            if (quit)
                QCoreApplication::exit(0);
        });
}

void take_screenshot(MainWindow& window, const QString& file, bool quit,
                     int delay_ms = kScreenshotDelayMs) {
    QTimer::singleShot(delay_ms, &window,
                       [&window, file, quit] { save_screenshot(window, file, quit); });
}

int finished_rows(const QAbstractItemModel& model) {
    int finished = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (!model.index(r, ItemListModel::Status).data().toString().isEmpty())
            ++finished;
    }
    return finished;
}

// Clicks "生成数据包" and, with a file, takes the screenshot once a few rows have finished.
void start_run(MainWindow& window, const QString& file, bool quit) {
    auto* view = window.findChild<QTableView*>(QStringLiteral("超级列表框1"));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("开始"));
    if (view == nullptr || start == nullptr)
        return;
    if (!file.isEmpty()) {
        auto taken = std::make_shared<bool>(false);
        QObject::connect(view->model(), &QAbstractItemModel::dataChanged, &window,
                         [&window, view, file, quit, taken] {
                             if (*taken || finished_rows(*view->model()) < kRunRowsBeforeScreenshot)
                                 return;
                             *taken = true;
                             take_screenshot(window, file, quit, 0);
                         });
    }
    start->click();
}

// Opens "更改"; with a file, its dialog is saved as the screenshot and then closed.
void open_package_dialog(MainWindow& window, const QString& file, bool quit) {
    if (!file.isEmpty()) {
        dialog_hooks().file_dialog = [file, quit](QFileDialog* dialog) {
            QTimer::singleShot(kScreenshotDelayMs, dialog, [dialog, file, quit] {
                save_screenshot(*dialog, file, quit);
                dialog->reject();
            });
            return dialog->exec();
        };
    }
    if (auto* change = window.findChild<QPushButton*>(QStringLiteral("添加到列表2")))
        QTimer::singleShot(0, change, &QPushButton::click);
}

}  // namespace

void apply_demo_hooks(MainWindow& window) {
    const QString shop = qEnvironmentVariable("TOVREL_DEMO_SHOP");
    const QString file = qEnvironmentVariable("TOVREL_SCREENSHOT");
    const bool quit = qEnvironmentVariableIntValue("TOVREL_SCREENSHOT_QUIT") != 0;
    const bool run = qEnvironmentVariableIntValue("TOVREL_DEMO_RUN") != 0;
    bool adding = false;
    if (!shop.isEmpty()) {
        window.use_switch(kShopSwitch);
        window.collect_page()->address_box()->setText(shop);
        if (qEnvironmentVariableIntValue("TOVREL_DEMO_ADD") != 0) {
            AddToList* add = window.collect_page()->add_to_list();
            if (run) {
                QObject::connect(add, &AddToList::busyChanged, &window,
                                 [&window, file, quit](bool busy) {
                                     if (!busy)
                                         start_run(window, file, quit);
                                 });
            } else if (!file.isEmpty()) {
                QObject::connect(add, &AddToList::busyChanged, &window,
                                 [&window, file, quit](bool busy) {
                                     if (!busy)
                                         take_screenshot(window, file, quit);
                                 });
            }
            adding = true;
            window.collect_page()->analyse_address();
        }
    }
    // A page other than the first (1: settings, 2: help), to look at it in a screenshot; after
    // the mode switch, which shows the collect page.
    if (const int tab = qEnvironmentVariableIntValue("TOVREL_DEMO_TAB"); tab > 0)
        window.pages()->setCurrentIndex(tab);
    if (qEnvironmentVariableIntValue("TOVREL_DEMO_CHANGE") != 0) {
        open_package_dialog(window, file, quit);
        return;
    }
    if (!file.isEmpty() && !adding)
        take_screenshot(window, file, quit);
}

}  // namespace tovrel::gui
