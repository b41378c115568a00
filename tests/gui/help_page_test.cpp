/*
 * Data-driven checks of HelpPage. For each topic, show_topic must point the browser "超文本浏览框2" at
 * the matching bundled page, and that page must contain a known phrase; an unknown topic falls
 * back to index.html. The second case reads the index's HTML for a link to every topic page. It
 * then opens login and triggers the toolbar action "目录" to get back to the index.
 */
#include <QAction>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "gui/main_window/help_page.h"

using tovrel::gui::HelpPage;

// The help pages ship inside the program; each topic opens its own page in Chinese.
class HelpPageTest : public QObject {
    Q_OBJECT
private slots:
    void eachTopicOpensItsPage_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("index") << "index"
                               << "index.html"
                               << "三步完成复制";
        QTest::newRow("item") << "item"
                              << "item.html"
                              << "复制单个宝贝";
        QTest::newRow("category") << "category"
                                  << "category.html"
                                  << "待列出宝贝数量太多！";
        QTest::newRow("shop") << "shop"
                              << "shop.html"
                              << "店铺首页";
        QTest::newRow("login") << "login"
                               << "login.html"
                               << "建议使用小号或子账号登录";
        QTest::newRow("options") << "options"
                                 << "options.html"
                                 << "将描述中超链接替换为：";
        QTest::newRow("import") << "import"
                                << "import.html"
                                << "导入CSV";
        QTest::newRow("failures") << "failures"
                                  << "failures.html"
                                  << "宝贝页面没有标题";
        // A topic with no page of its own lands on the index, recognised here by the word 目录 in
        // its text.
        QTest::newRow("an unknown topic shows the index") << "nothing"
                                                          << "index.html"
                                                          << "目录";
    }
    void eachTopicOpensItsPage() {
        QFETCH(QString, topic);
        QFETCH(QString, page);
        QFETCH(QString, phrase);
        HelpPage help;
        auto* browser = help.findChild<QTextBrowser*>("超文本浏览框2");
        QVERIFY(browser != nullptr);
        help.show_topic(topic);
        // Only the file name is compared, so the location the page is loaded from does not matter.
        QCOMPARE(browser->source().fileName(), page);
        QVERIFY2(browser->toPlainText().contains(phrase), qPrintable(phrase));
        // More than 200 characters rules out a page that loaded as a stub or a one-line error.
        QVERIFY(browser->toPlainText().size() > 200);
    }

    // Every topic can be reached from the index, and the toolbar brings the index back.
    void theIndexLinksEveryTopic() {
        HelpPage help;
        auto* browser = help.findChild<QTextBrowser*>("超文本浏览框2");
        // A new HelpPage opens on the index before any show_topic call.
        QCOMPARE(browser->source().fileName(), QString("index.html"));
        const QString html = browser->toHtml();
        for (const char* topic :
             {"item", "category", "shop", "login", "options", "import", "failures"}) {
            // Links are matched as relative href attributes in the browser's HTML.
            QVERIFY2(html.contains(QString("href=\"%1.html\"").arg(topic)), topic);
        }
        help.show_topic("login");
        auto* toolbar = help.findChild<QToolBar*>("工具条3");
        QVERIFY(toolbar != nullptr);
        for (QAction* action : toolbar->actions()) {
            // The action is found by its visible text; triggering it does what a toolbar click
            // would.
            if (action->text() == "目录")
                action->trigger();
        }
        QCOMPARE(browser->source().fileName(), QString("index.html"));
    }
};

QTEST_MAIN(HelpPageTest)
#include "help_page_test.moc"
