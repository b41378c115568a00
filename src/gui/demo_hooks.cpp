/*
 * Environment variables drive this code. TOVREL_DEMO_SHOP switches the window to a fixed switch
 * and fills the address box. TOVREL_SCREENSHOT saves a PNG of the window after a delay and prints
 * the outcome. The program then quits if TOVREL_SCREENSHOT_QUIT is non-zero.
 */
#include "gui/demo_hooks.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "gui/address_box.h"
#include "gui/collect_page.h"
#include "gui/main_window.h"

namespace tovrel::gui {
namespace {

constexpr int kShopSwitch = 3;
// Long enough for the window to be laid out and painted once.
constexpr int kScreenshotDelayMs = 1500;

}  // namespace

void apply_demo_hooks(MainWindow& window) {
    const QString shop = qEnvironmentVariable("TOVREL_DEMO_SHOP");
    if (!shop.isEmpty()) {
        window.use_switch(kShopSwitch);
        window.collect_page()->address_box()->setText(shop);
    }
    const QString file = qEnvironmentVariable("TOVREL_SCREENSHOT");
    if (file.isEmpty())
        return;
    const bool quit = qEnvironmentVariableIntValue("TOVREL_SCREENSHOT_QUIT") != 0;
    // The timer is given the window as its context, so it is cancelled if the window is destroyed
    // first; this keeps the captured reference from being used after that.
    QTimer::singleShot(kScreenshotDelayMs, &window, [&window, file, quit] {
        const bool saved = window.grab().save(file, "PNG");
        std::printf("screenshot: %s%s\n", file.toLocal8Bit().constData(),
                    saved ? "" : " (could not be saved)");
        std::fflush(stdout);
        if (quit)
            QCoreApplication::exit(0);
    });
}

}  // namespace tovrel::gui
