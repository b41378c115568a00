/*
 * Checks the start-up code that makes the texts Qt draws itself come out in Chinese.
 * install_chinese_translation loads the translation into the application. translation_folders
 * lists where the translation is looked for, depending on the program's folder. The first test
 * reads a line edit's standard context menu, and the second builds an installed layout in a
 * temporary folder.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/startup/qt_chinese.h"

// Texts Qt draws itself must not appear in English beside the program's Chinese captions.
class QtChineseTest : public QObject {
    Q_OBJECT
private slots:
    void anEditBoxMenuIsChinese() {
        // The translation is installed into the running application, so the menu created below is
        // translated through it.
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
            // A text passes with one Han character or more, so Latin mnemonics or shortcut
            // suffixes don't fail it.
            for (const QChar c : text)
                has_han |= c.script() == QChar::Script_Han;
            QVERIFY2(has_han, qPrintable(text));
        }
    }

    // An installed program takes the translation from its own data folder before Qt's; a
    // program in its build folder has only Qt's.
    void anInstalledProgramLooksInItsOwnFolderFirst() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString translations = root.filePath(QStringLiteral("usr/share/tovrel/translations"));
        QVERIFY(QDir().mkpath(translations));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/bin"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("build/src/gui"))));
        // Qt's own translations folder, taken from the Qt the test runs on.
        const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        struct Case {
            QString program_folder;
            QStringList folders;
        };
        // A program in usr/bin finds usr/share/tovrel/translations beside it and puts that folder
        // first. A program in build/src/gui gets only Qt's folder.
        const Case cases[] = {
            {root.filePath(QStringLiteral("usr/bin")), {translations, qt_folder}},
            {root.filePath(QStringLiteral("build/src/gui")), {qt_folder}},
        };
        for (const Case& c : cases)
            QCOMPARE(tovrel::gui::translation_folders(c.program_folder), c.folders);

        // Loaded from the installed folder alone, and not from a folder without it.
        QVERIFY(QFile::copy(qt_folder + QStringLiteral("/qtbase_zh_CN.qm"),
                            translations + QStringLiteral("/qtbase_zh_CN.qm")));
        auto& application = *QCoreApplication::instance();
        // The copied qtbase_zh_CN.qm is the only translation in this folder, so success shows it
        // was loaded from there.
        QVERIFY(tovrel::gui::install_chinese_translation(application, {translations}));
        // usr/bin holds no .qm file, so the install is expected to fail.
        QVERIFY(!tovrel::gui::install_chinese_translation(
            application, {root.filePath(QStringLiteral("usr/bin"))}));
        // QLocale() reads the default locale, which the test expects to be Chinese after a
        // successful install.
        QCOMPARE(QLocale().language(), QLocale::Chinese);
    }
};

QTEST_MAIN(QtChineseTest)
#include "qt_chinese_test.moc"
