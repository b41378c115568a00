#pragma once

#include <QDialog>

namespace tovrel::gui {

/// "退出程序？": "确 定" accepts (the program ends), "取 消" rejects.
class ExitConfirmWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExitConfirmWindow(QWidget* parent = nullptr);
};

}  // namespace tovrel::gui
