/*
 * Wraps a QSystemTrayIcon and its context menu, turning the exit entry into exitRequested and a
 * single or double activation into showWindowRequested. The menu has no Qt parent, so the
 * destructor hides the icon and deletes the menu itself.
 */
#include "gui/main_window/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "gui/artwork/artwork.h"

namespace tovrel::gui {

TrayIcon::TrayIcon(const QString& tooltip, QObject* parent) : QObject(parent) {
    // Parentless because a QMenu needs a widget parent and this is a plain QObject, so nothing
    // else would delete it.
    m_menu = new QMenu(QStringLiteral("系统菜单"));
    m_menu->setObjectName(QStringLiteral("系统菜单"));
    QAction* exit = m_menu->addAction(QStringLiteral("退出程序"));
    exit->setObjectName(QStringLiteral("退出程序"));
    connect(exit, &QAction::triggered, this, &TrayIcon::exitRequested);

    m_icon = new QSystemTrayIcon(application_icon(), this);
    m_icon->setToolTip(tooltip);
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit showWindowRequested();
            });
}

TrayIcon::~TrayIcon() {
    m_icon->hide();
    delete m_menu;
}

void TrayIcon::show() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

bool TrayIcon::can_bring_back() const {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // A tray host that appeared after start-up gets the icon now.
    if (!m_icon->isVisible())
        m_icon->show();
    // Still false when the tray host does not take the icon even after this second show.
    return m_icon->isVisible();
}

}  // namespace tovrel::gui
