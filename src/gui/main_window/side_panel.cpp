#include "gui/main_window/side_panel.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/base/form_names.h"

// The page is a resource of the GUI's static library, which the linker would leave out unless
// something asks for it; Qt wants this call outside any namespace.
static void load_side_panel_resources() {
    Q_INIT_RESOURCE(main_window);
}

namespace tovrel::gui {

SidePanel::SidePanel(QWidget* parent) : QFrame(parent) {
    set_form_name(this, QStringLiteral("图片框3"));
    setFixedWidth(kWidth);
    setMaximumHeight(kHeight);
    m_browser = new QTextBrowser(this);
    set_form_name(m_browser, QStringLiteral("超文本浏览框1"));
    load_side_panel_resources();
    m_browser->setOpenLinks(false);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/main_window/side_panel.html")));
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QStringLiteral("help"))
            emit helpRequested(url.path());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

}  // namespace tovrel::gui
