/*
 * Drives a SettingsPage through Qt Test against a settings file in a temporary home, and checks
 * what the widgets show after load(), what the OptionsSnapshot holds after each change, and what
 * the save button reports and writes. Helpers find controls by object name and stop the run when
 * one is missing, read ticked buttons back as a sorted list of names, and read single ini keys
 * with "(none)" when the key is absent. init records every message box as "title text" and cleanup
 * resets the hooks, so each slot starts with no messages. A save finishes later, so tests wait for
 * saveFinished before reading the file.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/options_snapshot.h"
#include "core/settings/import_folder_setting.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "core/text/codepage.h"
#include "gui/dialogs/dialogs.h"
#include "gui/main_window/settings_page.h"
#include "support/temp_home.h"

using tovrel::LinkHandling;
using tovrel::OptionControls;
using tovrel::OptionsSnapshot;
using tovrel::PackageVariant;
using tovrel::Settings;
using tovrel::gui::SettingsPage;
using tovrel::test::TempHome;

namespace {

const QStringList kSpecialBoxes = {"选择框1", "选择框2", "选择框3", "选择框4", "选择框5"};

template <typename T>
T* control(QWidget& page, const QString& name) {
    T* found = page.findChild<T*>(name);
    if (found == nullptr)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void click(QWidget& page, const QString& name) {
    // A real mouse click, so the control's toggled and clicked handlers run as they do for a user,
    // which setChecked alone would not show for plain buttons.
    QTest::mouseClick(control<QAbstractButton>(page, name), Qt::LeftButton);
}

// The page as a person sees it: the form name of each ticked box and selected radio button,
// the combo box's text and the replacement link, read from the widgets themselves.
QStringList shown(QWidget& page) {
    QStringList state;
    // Only checkable buttons count, so push buttons such as 保存配置 never appear in the list.
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isCheckable() && button->isChecked())
            state << button->objectName();
    }
    // Sorting frees the list from findChildren's order; the combo and link entries are added after
    // the sort, so they always stand last, as in every expected list.
    state.sort();
    state << "组合框1=" + control<QComboBox>(page, "组合框1")->currentText();
    state << "编辑框4=" + control<QLineEdit>(page, "编辑框4")->text();
    return state;
}

std::string ini_value(const TempHome& home, const char* key) {
    // Only the key "type" is read from section SAVE; every other key is looked up under DL_PIC.
    const char* section = std::string_view(key) == "type" ? "SAVE" : "DL_PIC";
    return tovrel::settings::read_ini_value(tovrel::settings::settings_path(home.path()), section,
                                            key, "(none)");
}

void write_settings(const TempHome& home, const QByteArray& utf8) {
    // The rows are written as UTF-8 in the test but stored as GBK on disk, so they are converted
    // first; an empty QByteArray gives an empty file.
    home.write("options/options.ini", tovrel::text::Utf8ToGbk(utf8.toStdString()));
}

}  // namespace

// The page maps its controls onto the option snapshot and the settings file; the rules of the
// file (fallbacks, the order of a save) are the core's and are tested there.
class SettingsPageTest : public QObject {
    Q_OBJECT
private:
    // Each message box the page showed, as title and text joined by one space, in the order shown.
    QStringList m_messages;

private slots:
    void init() {
        m_messages.clear();
        tovrel::gui::dialog_hooks().message = [this](const QString& title, const QString& text) {
            m_messages << title + " " + text;
        };
    }
    // Default-constructed hooks drop the lambda that captured this, so it cannot reach a later
    // slot.
    void cleanup() { tovrel::gui::dialog_hooks() = {}; }

    void captionsAndOrderOfThePage() {
        TempHome home;
        OptionsSnapshot options;
        SettingsPage page(options, tovrel::settings::settings_path(home.path()));
        QCOMPARE(page.objectName(), QString("宝贝采集设置"));
        QCOMPARE(control<QCheckBox>(page, "选择框6")->text(), QString("下载描述图片("));
        auto* combo = control<QComboBox>(page, "组合框1");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString("保持不变"));
        QCOMPARE(combo->itemText(1), QString("删除图片"));
        QCOMPARE(combo->itemText(2), QString("重新下载 仍失败删除"));
        // The combo box starts with no current item until load() picks one.
        QCOMPARE(combo->currentText(), QString());
        QCOMPARE(control<QRadioButton>(page, "单选框3")->text(), QString("将描述中超链接替换为："));
        QCOMPARE(control<QRadioButton>(page, "单选框2")->text(), QString("生成淘宝助理5.X数据"));
        QCOMPARE(control<QPushButton>(page, "保存配置")->text(), QString("保存配置"));
        QVERIFY(control<QWidget>(page, "外形框2")->isAncestorOf(control<QWidget>(page, "编辑框4")));
        QCOMPARE(control<QWidget>(page, "选择框1")->accessibleDescription(), QString("选择框1"));
        // The special options stand one per line: 选择框5, 4, 1, 2, 3 from the top.
        page.resize(900, 600);
        page.show();
        // Widget positions are only final once the page is shown and laid out, so the y
        // comparisons below wait for exposure.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QStringList order = {"选择框6", "选择框5", "选择框4", "选择框1",
                                   "选择框2", "选择框3", "单选框1", "保存配置"};
        // Compares each neighbour pair with a strict <, so two controls on the same line fail as
        // well as a swapped pair.
        for (int i = 1; i < order.size(); ++i) {
            QVERIFY2(
                control<QWidget>(page, order[i - 1])->y() < control<QWidget>(page, order[i])->y(),
                qPrintable(order[i - 1] + " above " + order[i]));
        }
    }

    void loadShowsTheFile_data() {
        // Columns: the file as UTF-8 bytes, the shown() list after load, and the snapshot's
        // download, failure_handling and package version as 4 or 5.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("download");
        QTest::addColumn<int>("handling");
        QTest::addColumn<int>("version");
        // The default file is GBK, so it is turned into UTF-8 here and write_settings turns it
        // back.
        QTest::newRow("the default file") << QByteArray::fromStdString(tovrel::text::GbkToUtf8(
                                                 tovrel::settings::default_settings_file()))
                                          << QStringList{"单选框2", "单选框5", "选择框6",
                                                         "组合框1=重新下载 仍失败删除", "编辑框4="}
                                          << 1 << 3 << 5;
        QTest::newRow("every option away from its default")
            << QByteArray(
                   "[DL_PIC]\r\ndownload=假\r\nfall=2\r\nqcl=3\r\nqcllr=https://my.example/"
                   "\r\nzly=1\r\nxsby=x\r\nbmby=0\r\nqccx=1\r\nzdyzbb=1\r\n[SAVE]\r\ntype=4")
            << QStringList{"单选框1", "单选框3",          "选择框1",
                           "选择框2", "选择框3",          "选择框4",
                           "选择框5", "组合框1=删除图片", "编辑框4=https://my.example/"}
            << 0 << 2 << 4;
        // fall=7 matches none of the three items, so the combo keeps its empty text and
        // failure_handling reads 0, while type=4.X still gives version 5.
        QTest::newRow("fall 7 leaves the combo box as the form set it up")
            << QByteArray("[DL_PIC]\r\nfall=7\r\nqcl=1\r\nzly=2\r\nxsby=\r\n[SAVE]\r\ntype=4.X")
            << QStringList{"单选框2", "单选框5", "选择框6", "组合框1=", "编辑框4="} << 1 << 0 << 5;
        // qcl=9 leaves both link buttons unticked, so 单选框5 drops out of the list, and the missing
        // keys give download 1, handling 3 and version 5, the same as the default file.
        QTest::newRow("qcl 9 selects no link button; an empty file reads its fallbacks")
            << QByteArray("[DL_PIC]\r\nqcl=9")
            << QStringList{"单选框2", "选择框6", "组合框1=重新下载 仍失败删除", "编辑框4="} << 1
            << 3 << 5;
    }
    void loadShowsTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        QFETCH(int, download);
        QFETCH(int, handling);
        QFETCH(int, version);
        TempHome home;
        write_settings(home, file);
        OptionsSnapshot options;
        SettingsPage page(options, tovrel::settings::settings_path(home.path()));
        page.load();
        QCOMPARE(shown(page), expected);
        // After load the snapshot's controls equal what the page reports, so no change is pending.
        QVERIFY(options.get() == page.controls());
        QCOMPARE(options.settings().download, download);
        QCOMPARE(options.settings().failure_handling, handling);
        QCOMPARE(options.settings().package_variant == PackageVariant::Taobao4 ? 4 : 5, version);
        QVERIFY(m_messages.isEmpty());
    }

    // Every control reaches the snapshot the moment it changes; the three copied values wait
    // for "保存配置".
    void eachChangeReachesTheSnapshot_data() {
        // One row per control; each row changes only that control.
        QTest::addColumn<QString>("name");
        for (const char* name : {"选择框6", "组合框1", "单选框3", "编辑框4", "选择框1", "选择框2",
                                 "选择框3", "选择框4", "选择框5", "单选框1", "单选框4"})
            QTest::newRow(name) << QString(name);
    }
    void eachChangeReachesTheSnapshot() {
        QFETCH(QString, name);
        TempHome home;
        // The default file gives load() known values to change away from.
        tovrel::settings::ensure_settings_file(home.path());
        OptionsSnapshot options;
        SettingsPage page(options, tovrel::settings::settings_path(home.path()));
        page.load();
        const OptionControls before = options.get();
        const Settings settings = options.settings();

        // Index 0 differs from the default file's item 2, and the link goes in through key events
        // so the edit's text-change path runs.
        if (name == "组合框1") {
            control<QComboBox>(page, name)->setCurrentIndex(0);
        } else if (name == "编辑框4") {
            QTest::keyClicks(control<QLineEdit>(page, name), "http://a.example/");
        } else {
            click(page, name);
        }

        const OptionControls after = options.get();
        QVERIFY(after == page.controls());
        // The change must show in the snapshot, and the Settings values must stay those read by
        // load().
        QVERIFY(!(after == before));
        QVERIFY(options.settings() == settings);
        if (name == "组合框1")
            QCOMPARE(after.picture_failure_handling, std::string("保持不变"));
        if (name == "编辑框4")
            QCOMPARE(after.link_replacement, std::string("http://a.example/"));
        if (name == "单选框3")
            QVERIFY(after.link_handling == LinkHandling::Replace);
        if (name == "单选框4")
            QVERIFY(after.link_handling == LinkHandling::Remove);
        if (name == "单选框1")
            QVERIFY(after.package_variant == PackageVariant::Taobao4);
        if (name == "选择框6")
            QVERIFY(!after.download_description_pictures);
    }

    // "保存配置" with each of its three endings: what the user sees, what reaches the file.
    void saveShowsItsMessageAndWritesTheControls_data() {
        // Columns: whether load() runs, buttons to click, combo text (empty leaves it alone), link
        // text, the one expected message, each key as key=value read back from disk, and the
        // version kept in Settings.
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<int>("version");
        QTest::newRow("saved") << true << QStringList{"选择框6", "单选框3", "选择框1", "选择框2",
                                                      "选择框3", "选择框4", "选择框5", "单选框1"}
                               << "删除图片"
                               << "https://my.example/"
                               << "提示 已经保存！"
                               << QStringList{"download=假", "fall=2",
                                              "qcl=3",       "qcllr=https://my.example/",
                                              "zly=1",       "xsby=1",
                                              "bmby=1",      "qccx=1",
                                              "zdyzbb=1",    "type=4"}
                               << 4;
        // Without load the combo has no text, so the save stops at the failure-handling check
        // after writing download alone; every later key reads (none).
        QTest::newRow("no failure handling: only download is written")
            << false << QStringList{"选择框6", "单选框1"} << ""
            << ""
            << "信息： 请设置图片下载失败处理方式"
            << QStringList{"download=真",   "fall=(none)", "qcl=(none)",  "qcllr=(none)",
                           "zly=(none)",    "xsby=(none)", "bmby=(none)", "qccx=(none)",
                           "zdyzbb=(none)", "type=(none)"}
            << 5;  // nothing loaded yet: the variant a package takes by default
        // 单选框3 with an empty link writes download through qcl and an empty qcllr, then stops: zly
        // and xsby keep the default file's 2, bmby onward stay absent, and type stays 5 although
        // 单选框1 was clicked.
        QTest::newRow("no replacement link: the keys after qcl keep their values")
            << true << QStringList{"单选框3", "选择框1", "单选框1"} << "保持不变"
            << ""
            << "信息： 请填写待替换链接！"
            << QStringList{"download=真", "fall=1",      "qcl=3",       "qcllr=",        "zly=2",
                           "xsby=2",      "bmby=(none)", "qccx=(none)", "zdyzbb=(none)", "type=5"}
            << 5;
    }
    void saveShowsItsMessageAndWritesTheControls() {
        QFETCH(bool, loaded);
        QFETCH(QStringList, clicks);
        QFETCH(QString, combo);
        QFETCH(QString, link);
        QFETCH(QString, message);
        QFETCH(QStringList, file);
        QFETCH(int, version);
        TempHome home;
        // Loaded cases start from the default file; the other case starts from an empty file.
        if (loaded)
            tovrel::settings::ensure_settings_file(home.path());
        else
            write_settings(home, {});
        OptionsSnapshot options;
        SettingsPage page(options, tovrel::settings::settings_path(home.path()));
        if (loaded)
            page.load();
        for (const QString& name : clicks)
            click(page, name);
        if (!combo.isEmpty())
            control<QComboBox>(page, "组合框1")->setCurrentText(combo);
        // The link is always set, so an empty column clears whatever load() put there.
        control<QLineEdit>(page, "编辑框4")->setText(link);

        // The spy exists before the click, so a quick saveFinished is still counted.
        QSignalSpy finished(&page, &SettingsPage::saveFinished);
        click(page, "保存配置");
        // The save finishes asynchronously; this waits up to ten seconds for exactly one finish.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(m_messages, QStringList{message});
        // The button must be usable again after any of the three endings.
        QVERIFY(control<QPushButton>(page, "保存配置")->isEnabled());
        QStringList written;
        // Reads every key back from disk in a fixed order, so the comparison also shows which keys
        // were left out.
        for (const char* key :
             {"download", "fall", "qcl", "qcllr", "zly", "xsby", "bmby", "qccx", "zdyzbb", "type"})
            written << QString::fromStdString(std::string(key) + "=" + ini_value(home, key));
        QCOMPARE(written, file);
        QCOMPARE(options.settings().package_variant == PackageVariant::Taobao4 ? 4 : 5, version);
    }

    // A package for another PC and polite requests: four boxes, off while empty or 0, checked
    // on "保存配置" and copied into the Settings values only then.
    void importFolderSpacingAndProxy() {
        TempHome home;
        tovrel::settings::ensure_settings_file(home.path());
        const auto ini = tovrel::settings::settings_path(home.path());
        OptionsSnapshot options;
        SettingsPage page(options, ini);
        page.load();
        auto* folder = control<QLineEdit>(page, "导入文件夹");
        auto* delay = control<QSpinBox>(page, "请求间隔");
        auto* proxy = control<QLineEdit>(page, "代理服务器");
        auto* password = control<QLineEdit>(page, "代理密码");
        // The password field hides its text as it is typed.
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(delay->accessibleDescription(), QString("请求间隔"));
        // The default file leaves the folder and proxy empty and the spacing at 0.
        QVERIFY(folder->text().isEmpty() && delay->value() == 0 && proxy->text().isEmpty());

        folder->setText("数据包");
        delay->setValue(800);
        QTest::keyClicks(proxy, "socks5://127.0.0.1:1080");
        password->setText("秘密");
        // Each box reaches the snapshot as it changes, while Settings keeps 0 until a save
        // succeeds.
        QCOMPARE(options.get().import_folder, std::string("数据包"));
        QCOMPARE(options.get().request_delay_ms, 800);
        QCOMPARE(options.get().proxy_password, std::string("秘密"));
        QCOMPARE(options.settings().request_delay_ms, 0);

        QSignalSpy finished(&page, &SettingsPage::saveFinished);
        click(page, "保存配置");
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // A folder without a drive is refused with kBadImportFolderText, and nothing is written
        // for import_folder.
        QCOMPARE(m_messages,
                 QStringList{"信息： " +
                             QString::fromUtf8(tovrel::settings::kBadImportFolderText.data())});
        QCOMPARE(ini_value(home, "import_folder"), std::string("(none)"));

        m_messages.clear();
        folder->setText("D:/数据包");
        click(page, "保存配置");
        // The same spy keeps counting, so the second save makes the count 2.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QCOMPARE(m_messages, QStringList{"提示 已经保存！"});
        // An accepted folder is stored with backslashes and one trailing backslash: "D:/数据包"
        // becomes "D:\\数据包\\".
        QCOMPARE(options.settings().import_folder, std::string("D:\\数据包\\"));
        QCOMPARE(options.settings().request_delay_ms, 800);
        QCOMPARE(options.settings().proxy, std::string("socks5://127.0.0.1:1080"));

        OptionsSnapshot second_options;
        // A second page on the same file shows the saved folder, spacing and password, and ends
        // with the same Settings.
        SettingsPage second(second_options, ini);
        second.load();
        QCOMPARE(control<QLineEdit>(second, "导入文件夹")->text(), QString("D:\\数据包\\"));
        QCOMPARE(control<QSpinBox>(second, "请求间隔")->value(), 800);
        QCOMPARE(control<QLineEdit>(second, "代理密码")->text(), QString("秘密"));
        QVERIFY(second_options.settings() == options.settings());
    }

    // What one page saves, a page opened later shows again.
    void savedControlsComeBackOnTheNextStart() {
        TempHome home;
        tovrel::settings::ensure_settings_file(home.path());
        const auto ini = tovrel::settings::settings_path(home.path());
        OptionsSnapshot first_options;
        SettingsPage first(first_options, ini);
        first.load();
        // Each click moves a control away from the default file's value, so a lost key would show
        // as a difference.
        for (const char* name : {"选择框6", "单选框3", "选择框4", "选择框2", "单选框1"})
            click(first, name);
        control<QComboBox>(first, "组合框1")->setCurrentIndex(0);
        control<QLineEdit>(first, "编辑框4")->setText("https://其它.example/店");
        QSignalSpy finished(&first, &SettingsPage::saveFinished);
        click(first, "保存配置");
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);

        OptionsSnapshot second_options;
        SettingsPage second(second_options, ini);
        second.load();
        // The second page's widgets match the first page's, read the same way through shown().
        QCOMPARE(shown(second), shown(first));
        QVERIFY(second_options.get() == first_options.get());
        QVERIFY(second_options.settings() == first_options.settings());
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every private slot in
// turn.
QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
