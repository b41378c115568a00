#include "gui/main_window/help_page.h"

#include <QAction>
#include <QStringList>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/base/form_names.h"

// The help pages are compiled into the window's static library; a static library's resources
// are registered by hand (Q_INIT_RESOURCE cannot stand inside a namespace).
static void register_help_pages() {
    Q_INIT_RESOURCE(help);
}

namespace tovrel::gui {
namespace {

// clang-format off
const QStringList kTopics = {
    QStringLiteral("index"),   QStringLiteral("item"),    QStringLiteral("category"),
    QStringLiteral("shop"),    QStringLiteral("login"),   QStringLiteral("options"),
    QStringLiteral("import"),  QStringLiteral("failures"),
};
// clang-format on

QUrl topic_url(const QString& topic) {
    const QString page = kTopics.contains(topic) ? topic : QStringLiteral("index");
    return QUrl(QStringLiteral("qrc:/help/%1.html").arg(page));
}

}  // namespace

HelpPage::HelpPage(QWidget* parent) : QWidget(parent) {
    register_help_pages();
    set_form_name(this, QStringLiteral("帮助"));

    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QToolBar(this);
    set_form_name(toolbar, QStringLiteral("工具条3"), QStringLiteral("帮助工具条"));
    QAction* home = toolbar->addAction(QStringLiteral("目录"));
    QAction* back = toolbar->addAction(QStringLiteral("后退"));
    QAction* forward = toolbar->addAction(QStringLiteral("前进"));
    back->setEnabled(false);
    forward->setEnabled(false);
    layout->addWidget(toolbar);

    m_browser = new QTextBrowser(this);
    set_form_name(m_browser, QStringLiteral("超文本浏览框2"), QStringLiteral("帮助"));
    // Links between the help pages stay in the view; an address outside goes to the browser.
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser, 1);

    connect(home, &QAction::triggered, this, [this] { show_topic(QStringLiteral("index")); });
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    show_topic(QStringLiteral("index"));
}

void HelpPage::show_topic(const QString& topic) {
    m_browser->setSource(topic_url(topic));
}

}  // namespace tovrel::gui
