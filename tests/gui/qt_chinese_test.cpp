#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

#include "gui/startup/qt_chinese.h"

// Texts Qt draws itself must not appear in English beside the program's Chinese captions.
class QtChineseTest : public QObject {
    Q_OBJECT
private slots:
    void anEditBoxMenuIsChinese() {
        QVERIFY(tovrel::gui::install_chinese_translation(*QCoreApplication::instance()));
        QLineEdit box;
        box.setText(QStringLiteral("宝贝"));
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts) {
            bool has_han = false;
            for (const QChar c : text)
                has_han |= c.script() == QChar::Script_Han;
            QVERIFY2(has_han, qPrintable(text));
        }
    }
};

QTEST_MAIN(QtChineseTest)
#include "qt_chinese_test.moc"
