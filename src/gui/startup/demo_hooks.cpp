#include "gui/startup/demo_hooks.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "gui/base/background_job.h"
#include "gui/list/add_to_list.h"
#include "gui/main_window/address_box.h"
#include "gui/main_window/collect_page.h"
#include "gui/main_window/main_window.h"

namespace tovrel::gui {
namespace {

constexpr int kShopSwitch = 3;
// Long enough for the window to be laid out and painted once.
constexpr int kScreenshotDelayMs = 1500;

void take_screenshot(MainWindow& window, const QString& file, bool quit) {
    QTimer::singleShot(kScreenshotDelayMs, &window, [&window, file, quit] {
        // Only the window's thread draws the window; the file is written off it.
        run_in_background(
            nullptr,
            [picture = window.grab().toImage(), file] { return picture.save(file, "PNG"); },
            [file, quit](bool saved) {
                std::printf("screenshot: %s%s\n", file.toLocal8Bit().constData(),
                            saved ? "" : " (could not be saved)");
                std::fflush(stdout);
                if (quit)
                    QCoreApplication::exit(0);
            });
    });
}

}  // namespace

void apply_demo_hooks(MainWindow& window) {
    const QString shop = qEnvironmentVariable("TOVREL_DEMO_SHOP");
    const QString file = qEnvironmentVariable("TOVREL_SCREENSHOT");
    const bool quit = qEnvironmentVariableIntValue("TOVREL_SCREENSHOT_QUIT") != 0;
    bool adding = false;
    if (!shop.isEmpty()) {
        window.use_switch(kShopSwitch);
        window.collect_page()->address_box()->setText(shop);
        if (qEnvironmentVariableIntValue("TOVREL_DEMO_ADD") != 0) {
            AddToList* add = window.collect_page()->add_to_list();
            if (!file.isEmpty()) {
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
    if (!file.isEmpty() && !adding)
        take_screenshot(window, file, quit);
}

}  // namespace tovrel::gui
