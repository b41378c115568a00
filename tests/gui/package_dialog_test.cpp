/*
 * Checks which folder the package path's file dialog opens in, and the texts of its file list. The
 * tests click 添加到列表2 with a hook that receives the real QFileDialog before it is shown and then
 * rejects it. open_dialog installs that hook around a single click and clears it afterwards.
 * opened_folder uses it to read the dialog's directory, and theFileListIsInChinese uses it to read
 * the list model. Each test gets a fresh WindowOnSim from init and fills its home folder before
 * clicking.
 */
#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/generation/package/package_path.h"
#include "gui/dialogs/dialogs.h"
#include "harness/window_on_sim.h"

using tovrel::test::DialogScript;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {

// The dialog fills its list in the background, so the row count is polled for up to this long.
constexpr int kListWaitMs = 10000;

// Both sides of each folder comparison go through QDir::cleanPath, so separators and redundant
// parts of the path don't matter.
QString qt_path(const std::filesystem::path& path) {
    return QDir::cleanPath(QString::fromStdString(path.string()));
}

}  // namespace

// "更改" opens Qt's file dialog in the folder of the package path, with every text of its file
// list in Chinese whatever the system's locale.
class PackageDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Whatever locale is in effect elsewhere, the dialog's list is written in the program's.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() {
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
    }
    void cleanup() { m_sim.reset(); }

    // The home starts without this folder, so the test creates the default package folder under
    // Desktop before opening the dialog.
    void opensInTheDefaultFolderOnTheDesktop() {
        const auto folder =
            m_sim->home.path() / "Desktop" / tovrel::generation::kDefaultPackageFolderName;
        std::filesystem::create_directories(folder);
        QCOMPARE(opened_folder(), qt_path(folder));
    }

    // With only Desktop present, the test expects the dialog to open in Desktop, the deepest
    // existing part of the default path.
    void opensInAnAncestorWhileTheDefaultFolderIsMissing() {
        std::filesystem::create_directories(m_sim->home.path() / "Desktop");
        QCOMPARE(opened_folder(), qt_path(m_sim->home.path() / "Desktop"));
    }

    void opensInTheFolderOfTheChosenPath() {
        const auto folder = m_sim->home.path() / "packages";
        std::filesystem::create_directories(folder);
        // The script answers the first click's file request with shop.csv in packages. The second
        // click, made through open_dialog's hook, must then open in packages.
        DialogScript script;
        script.files.push_back(QString::fromStdString((folder / "shop.csv").string()));
        QVERIFY(m_sim->click(text(u"添加到列表2")));
        QCOMPARE(m_sim->find<QLineEdit>(text(u"编辑框3"))->text(),
                 QString::fromStdString((folder / "shop.csv").string()));
        QCOMPARE(opened_folder(), qt_path(folder));
    }

    void theFileListIsInChinese() {
        const auto folder =
            m_sim->home.path() / "Desktop" / tovrel::generation::kDefaultPackageFolderName;
        // One sub-folder and one file give exactly the two rows the poll waits for. The
        // sub-folder's kind and the file's date are what get checked.
        std::filesystem::create_directories(folder / "图片");
        std::ofstream(folder / "shop.csv") << "version 1.00\r\n";
        QString folder_kind;
        QString date;
        QString expected_date;
        open_dialog([&](QFileDialog* dialog) {
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            // If no list is found nothing is read, and the comparisons after open_dialog fail on
            // empty strings.
            if (list == nullptr)
                return;
            QAbstractItemModel* model = list->model();
            // The folder is read on a thread of Qt's; the rows come when it is done.
            QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(list->rootIndex()) == 2, kListWaitMs);
            // In the list's model, column 2 holds the kind and column 3 the modification date.
            for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
                const QModelIndex name = model->index(r, 0, list->rootIndex());
                if (name.data().toString() == text(u"图片"))
                    folder_kind = model->index(r, 2, list->rootIndex()).data().toString();
                if (name.data().toString() == QStringLiteral("shop.csv")) {
                    date = model->index(r, 3, list->rootIndex()).data().toString();
                    const QDateTime modified =
                        QFileInfo(QString::fromStdString((folder / "shop.csv").string()))
                            .lastModified();
                    // The expected date is the file's modification time in zh_CN short format,
                    // regardless of the C default set in initTestCase.
                    expected_date = QLocale(QLocale::Chinese, QLocale::China)
                                        .toString(modified, QLocale::ShortFormat);
                }
            }
        });
        QCOMPARE(folder_kind, text(u"文件夹"));
        QVERIFY(!date.isEmpty());
        QCOMPARE(date, expected_date);
    }

private:
    // Clicks "更改" and hands the real dialog, before it opens, to `look`; then cancels it.
    void open_dialog(const std::function<void(QFileDialog*)>& look) {
        auto& hooks = tovrel::gui::dialog_hooks();
        // Returning Rejected cancels the dialog, so nothing is chosen. The hook refers to look,
        // which is why it is reset to nullptr right after the click.
        hooks.file_dialog = [&](QFileDialog* dialog) {
            look(dialog);
            return static_cast<int>(QDialog::Rejected);
        };
        // The click's result is not checked; a missing control shows up as an empty folder or
        // empty texts.
        m_sim->click(text(u"添加到列表2"));
        hooks.file_dialog = nullptr;
    }

    QString opened_folder() {
        QString folder;
        open_dialog([&](QFileDialog* dialog) {
            folder = QDir::cleanPath(dialog->directory().absolutePath());
        });
        return folder;
    }

    std::unique_ptr<WindowOnSim> m_sim;
};

QTEST_MAIN(PackageDialogTest)
#include "package_dialog_test.moc"
