#pragma once

#include <QLineEdit>
#include <functional>

#include "core/shell/collect_mode.h"

namespace tovrel::gui {

/// "编辑框1": the address box. A left click empties it while it shows one of the three
/// placeholders; leaving it empty puts back the placeholder of the current mode.
class AddressBox : public QLineEdit {
    Q_OBJECT
public:
    /// `mode` tells the current collection mode when the box loses the focus.
    AddressBox(std::function<shell::CollectMode()> mode, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<shell::CollectMode()> m_mode;
};

}  // namespace tovrel::gui
