#pragma once

#include <QLineEdit>
#include <functional>

#include "core/itemlist/collect_mode.h"

namespace tovrel::gui {

/// "编辑框1": the address box. A left click empties it while it shows one of the three
/// placeholders; leaving it empty puts back the placeholder of the current mode.
class AddressBox : public QLineEdit {
    Q_OBJECT
public:
    /// `mode` tells the current collection mode when the box loses the focus.
    AddressBox(std::function<itemlist::CollectMode()> mode, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<itemlist::CollectMode()> m_mode;
};

}  // namespace tovrel::gui
