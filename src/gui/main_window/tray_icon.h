#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace tovrel::gui {

/// The notification-area icon: the application icon with the window's caption as its tooltip,
/// the pop-up "系统菜单" with "退出程序". Activating it (a click or a double click, as the tray
/// host reports it) asks for the window. Qt adds the icon again when the tray host restarts,
/// and removes it when this goes away.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(const QString& tooltip, QObject* parent = nullptr);
    ~TrayIcon() override;

    /// Puts the icon in the notification area, when the desktop has one.
    void show();
    /// True when the icon is in a notification area, so a hidden window can come back through
    /// it.
    bool can_bring_back() const;
    /// The pop-up "系统菜单".
    QMenu* menu() const { return m_menu; }

signals:
    void showWindowRequested();
    void exitRequested();

private:
    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace tovrel::gui
