/*
 * Tests the settings layer between options.ini and the options page. It covers the exact default
 * file, its creation on first start, how load_settings turns each key's text into controls and
 * Settings numbers, and how save_settings writes controls back. Saves are checked against whole
 * file bytes, so key order, GBK text and lines the program does not own all count. A save that
 * meets an invalid choice stops there, after writing the keys before it, and shows one message
 * through FakeUi; failed writes are reported in the result instead. OptionsSnapshot keeps the
 * page's controls apart from the Settings until a save's values are handed over.
 */
#include "core/settings/settings.h"

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/settings/ini_file.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::settings {
namespace {

using test::FakeUi;
using test::TempHome;

// The default file in GBK: 真 is D5 E6, 假 is BC D9.
constexpr std::string_view kDefaultBytes =
    "[DL_PIC]\r\ndownload=\xD5\xE6\r\ntaobao_only=\xBC\xD9\r\nfall=3\r\nqcl=1\r\nqcllr=\r\n"
    "zly=2\r\nxsby=2\r\n[SAVE]\r\ntype=5";

// A settings file with one DL_PIC line replaced or added.
std::string file_with(std::string_view section, std::string_view key,
                      std::optional<std::string> value) {
    std::string text(kDefaultBytes);
    if (value) {
        // None of the test's values contain CR or LF, so set_ini_value returns a text here and the
        // dereference holds.
        return *set_ini_value(text, section, key, *value);
    }
    // Drop the key's line (never the first line of the default file).
    std::size_t at = text.find("\r\n" + std::string(key) + "=");
    // The cut runs from the CRLF before the key to just before the next CRLF, so the line before
    // keeps its break. For "\r\nzly=2\r\nxsby=2" only "\r\nzly=2" goes, and for the final type
    // line the erase runs to the end.
    std::size_t end = text.find("\r\n", at + 2);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    return text;
}

TEST(SettingsTest, DefaultFileIsExact) {
    // The comparison is byte for byte: GBK words, CRLF breaks, and no break after the last line.
    EXPECT_EQ(default_settings_file(), kDefaultBytes);
}

TEST(SettingsTest, FreshStartWritesTheDefaultsAndShowsThem) {
    TempHome home;
    // The file and its options folder are created below the home path.
    ASSERT_TRUE(ensure_settings_file(home.path()));
    EXPECT_EQ(home.read("options/options.ini"), kDefaultBytes);

    OptionControls controls;
    Settings values;
    load_settings(settings_path(home.path()), controls, values);
    OptionControls expected;
    expected.download_description_pictures = true;
    expected.picture_failure_handling = "重新下载 仍失败删除";
    expected.link_handling = LinkHandling::Keep;
    expected.package_variant = PackageVariant::Taobao5;
    EXPECT_EQ(controls, expected);
    // Settings keeps numbers rather than texts: download 1 for 真, and failure handling 3, the
    // number behind 重新下载 仍失败删除.
    EXPECT_EQ(values, (Settings{.download = 1,
                                .failure_handling = 3,
                                .package_variant = PackageVariant::Taobao5}));
}

TEST(SettingsTest, EnsureKeepsAnExistingFile) {
    TempHome home;
    home.write("options/options.ini", "[SAVE]\r\ntype=4\r\n");
    ASSERT_TRUE(ensure_settings_file(home.path()));
    EXPECT_EQ(home.read("options/options.ini"), "[SAVE]\r\ntype=4\r\n");

    // A folder of that name is no settings file, and the default cannot be written over it.
    TempHome other;
    std::filesystem::create_directories(other.path() / "options" / "options.ini");
    std::string error;
    EXPECT_FALSE(ensure_settings_file(other.path(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(SettingsTest, LoadRulesPerKey) {
    // What the controls look like before the load (as the form sets them up).
    OptionControls form;
    // An empty combo text and no link button make it visible when the load leaves a control as the
    // form had it.
    form.picture_failure_handling = "";
    form.link_handling = LinkHandling::None;
    const Settings unset;

    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::optional<std::string> value;  // nullopt: key missing
        std::function<void(OptionControls&, Settings&)> expect;
    };
    // For fall, 1, 2 and 3 pick 保持不变, 删除图片 and 重新下载 仍失败删除 with the same number. Empty or missing
    // falls back to 3. Any other number leaves both the combo text and failure_handling untouched,
    // so the 7 and 0 cases expect "" and 0.
    const auto handling = [](std::string text, int n) {
        return [text, n](OptionControls& c, Settings& v) {
            c.picture_failure_handling = text;
            v.failure_handling = n;
        };
    };
    // For qcl, 1 is Keep, 2 is Remove and 3 is Replace, and empty or missing means Remove. Any
    // other value selects no button.
    const auto links = [](LinkHandling l) {
        return [l](OptionControls& c, Settings&) { c.link_handling = l; };
    };
    // zly is unticked only by 2, an empty value or a missing key; every other text, 0 and x
    // included, ticks it.
    const auto zly = [](bool ticked) {
        return [ticked](OptionControls& c, Settings&) { c.cut_long_alias = ticked; };
    };
    // Only the exact text 4 loads as 4.X; 4.X, empty or missing load as 5.X, both in the control
    // and in Settings.
    const auto version = [](bool v4) {
        return [v4](OptionControls& c, Settings& v) {
            const PackageVariant variant = v4 ? PackageVariant::Taobao4 : PackageVariant::Taobao5;
            c.package_variant = variant;
            v.package_variant = variant;
        };
    };
    // download is ticked only by 真 or a missing key; 假, 1 and "" untick it, and Settings.download
    // follows as 1 or 0.
    const auto download = [](bool on) {
        return [on](OptionControls& c, Settings& v) {
            c.download_description_pictures = on;
            v.download = on ? 1 : 0;
        };
    };
    const Case cases[] = {
        {"download 真", "DL_PIC", "download", "真", download(true)},
        {"download 假", "DL_PIC", "download", "假", download(false)},
        {"download 1", "DL_PIC", "download", "1", download(false)},
        {"download empty", "DL_PIC", "download", "", download(false)},
        {"download missing", "DL_PIC", "download", std::nullopt, download(true)},
        {"fall 1", "DL_PIC", "fall", "1", handling("保持不变", 1)},
        {"fall 2", "DL_PIC", "fall", "2", handling("删除图片", 2)},
        {"fall empty", "DL_PIC", "fall", "", handling("重新下载 仍失败删除", 3)},
        {"fall missing", "DL_PIC", "fall", std::nullopt, handling("重新下载 仍失败删除", 3)},
        {"fall 7 leaves the form", "DL_PIC", "fall", "7", handling("", 0)},
        {"fall 0 leaves the form", "DL_PIC", "fall", "0", handling("", 0)},
        {"qcl 1", "DL_PIC", "qcl", "1", links(LinkHandling::Keep)},
        {"qcl 2", "DL_PIC", "qcl", "2", links(LinkHandling::Remove)},
        {"qcl 3", "DL_PIC", "qcl", "3", links(LinkHandling::Replace)},
        {"qcl empty", "DL_PIC", "qcl", "", links(LinkHandling::Remove)},
        {"qcl missing", "DL_PIC", "qcl", std::nullopt, links(LinkHandling::Remove)},
        {"qcl 4 changes nothing", "DL_PIC", "qcl", "4", links(LinkHandling::None)},
        {"zly 1", "DL_PIC", "zly", "1", zly(true)},
        {"zly 0", "DL_PIC", "zly", "0", zly(true)},
        {"zly x", "DL_PIC", "zly", "x", zly(true)},
        {"zly 2", "DL_PIC", "zly", "2", zly(false)},
        {"zly empty", "DL_PIC", "zly", "", zly(false)},
        {"zly missing", "DL_PIC", "zly", std::nullopt, zly(false)},
        {"type 4", "SAVE", "type", "4", version(true)},
        {"type 4.X", "SAVE", "type", "4.X", version(false)},
        {"type empty", "SAVE", "type", "", version(false)},
        {"type missing", "SAVE", "type", std::nullopt, version(false)},
    };
    TempHome home;
    const auto ini = home.path() / "options.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same file: the default file with only this case's key changed or
        // removed.
        home.write("options.ini", file_with(c.section, c.key, c.value));
        // Everything else as the default file loads it.
        OptionControls expected = form;
        expected.download_description_pictures = true;
        expected.picture_failure_handling = "重新下载 仍失败删除";
        expected.link_handling = LinkHandling::Keep;
        expected.package_variant = PackageVariant::Taobao5;
        Settings expected_values{
            .download = 1, .failure_handling = 3, .package_variant = PackageVariant::Taobao5};
        // qcl cases start from no button, since an unknown qcl value leaves the buttons as the
        // form had them.
        if (c.key == "qcl") {
            expected.link_handling = LinkHandling::None;
        }
        c.expect(expected, expected_values);

        OptionControls controls = form;
        Settings values = unset;
        load_settings(ini, controls, values);
        EXPECT_EQ(controls, expected);
        EXPECT_EQ(values, expected_values);
    }
}

TEST(SettingsTest, SpecialOptionsMapToTheirBoxes) {
    TempHome home;
    const auto ini = home.write("options.ini",
                                "[DL_PIC]\r\nzly=2\r\nxsby=1\r\nbmby=x\r\nqccx=2\r\nzdyzbb=1\r\n");
    OptionControls controls;
    Settings values;
    // Each key drives its own box by the zly rule: 1 and x tick, 2 unticks.
    load_settings(ini, controls, values);
    EXPECT_FALSE(controls.cut_long_alias);
    EXPECT_TRUE(controls.drop_sale_properties);
    EXPECT_TRUE(controls.drop_property_aliases);
    EXPECT_FALSE(controls.remove_promotion_tables);
    EXPECT_TRUE(controls.custom_to_standard);
}

OptionControls all_set() {
    // Every control is filled, with links replaced and a non-ASCII address, so a full save writes
    // each key.
    OptionControls controls;
    controls.download_description_pictures = false;
    controls.picture_failure_handling = "删除图片";
    controls.link_handling = LinkHandling::Replace;
    controls.link_replacement = "http://例子.cn/店";
    controls.cut_long_alias = true;
    controls.drop_sale_properties = false;
    controls.drop_property_aliases = true;
    controls.remove_promotion_tables = true;
    controls.custom_to_standard = false;
    controls.package_variant = PackageVariant::Taobao4;
    return controls;
}

TEST(SettingsTest, SaveWritesInOrderAndKeepsOtherLines) {
    TempHome home;
    // A comment and a foreign section sit between [DL_PIC] and [SAVE]. The save must edit keys in
    // place, add new DL_PIC keys before the comment, and keep the other lines untouched.
    const auto ini = home.write("options.ini",
                                std::string(kDefaultBytes.substr(0, kDefaultBytes.find("[SAVE]"))) +
                                    "; own note\r\n[OTHER]\r\nfoo=bar\r\n[SAVE]\r\ntype=5");
    FakeUi ui;
    Settings values;
    SaveResult result = save_settings(ini, all_set(), values, ui);
    EXPECT_EQ(result.outcome, SaveOutcome::Saved);
    EXPECT_TRUE(result.all_written);
    // After the save, Settings holds download 0 for 假, failure handling 2 for 删除图片, and 4.X.
    EXPECT_EQ(values, (Settings{.download = 0,
                                .failure_handling = 2,
                                .package_variant = PackageVariant::Taobao4}));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, "提示");
    EXPECT_EQ(ui.messages()[0].text, "已经保存！");
    // download is written as 假, while boxes write 1 when ticked and 2 when not. bmby, qccx and
    // zdyzbb were missing, so they follow xsby in that order.
    EXPECT_EQ(home.read("options.ini"),
              "[DL_PIC]\r\ndownload=\xBC\xD9\r\ntaobao_only=\xBC\xD9\r\nfall=2\r\nqcl=3\r\n"
              "qcllr=http://\xC0\xFD\xD7\xD3.cn/\xB5\xEA\r\nzly=1\r\nxsby=2\r\nbmby=1\r\n"
              "qccx=1\r\nzdyzbb=2\r\n; own note\r\n[OTHER]\r\nfoo=bar\r\n[SAVE]\r\ntype=4");

    // What was saved loads back as it was.
    OptionControls loaded;
    Settings loaded_values;
    load_settings(ini, loaded, loaded_values);
    EXPECT_EQ(loaded, all_set());
    EXPECT_EQ(loaded_values, values);
}

// Keys are written in file order, and the save stops at the first bad choice. Keys before it reach
// the file, later ones keep their default lines, and Settings changes in step.
TEST(SettingsTest, SaveStopsWithItsMessages) {
    struct Case {
        const char* name;
        std::function<void(OptionControls&)> change;
        SaveOutcome outcome;
        std::string message;
        std::string file;  // expected file after the save, starting from the default file
        Settings values;   // expected values, starting from {1, 3, 5.X}
    };
    // The part of the default file after qcllr=, which none of these stopping saves reaches.
    const std::string tail = "\r\nzly=2\r\nxsby=2\r\n[SAVE]\r\ntype=5";
    const Case cases[] = {
        {"empty combo box: only download written",
         [](OptionControls& c) { c.picture_failure_handling.clear(); },
         SaveOutcome::NoFailureHandling,
         "请设置图片下载失败处理方式",
         "[DL_PIC]\r\ndownload=\xBC\xD9\r\ntaobao_only=\xBC\xD9\r\nfall=3\r\nqcl=1\r\nqcllr=" +
             tail,
         {0, 3, PackageVariant::Taobao5}},
        {"replace links without an address: qcl written, the rest kept",
         [](OptionControls& c) { c.link_replacement.clear(); },
         SaveOutcome::NoReplacementLink,
         "请填写待替换链接！",
         "[DL_PIC]\r\ndownload=\xBC\xD9\r\ntaobao_only=\xBC\xD9\r\nfall=2\r\nqcl=3\r\nqcllr=" +
             tail,
         {0, 2, PackageVariant::Taobao5}},
        {"no link button selected counts as replace",
         [](OptionControls& c) {
             // With no link button, qcl=3 is written as for Replace, and the empty address then
             // stops the save before qcllr and zly.
             c.link_handling = LinkHandling::None;
             c.link_replacement.clear();
         },
         SaveOutcome::NoReplacementLink,
         "请填写待替换链接！",
         "[DL_PIC]\r\ndownload=\xBC\xD9\r\ntaobao_only=\xBC\xD9\r\nfall=2\r\nqcl=3\r\nqcllr=" +
             tail,
         {0, 2, PackageVariant::Taobao5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const auto ini = home.write("options.ini", kDefaultBytes);
        OptionControls controls = all_set();
        c.change(controls);
        Settings values{1, 3, PackageVariant::Taobao5};
        FakeUi ui;
        EXPECT_EQ(save_settings(ini, controls, values, ui).outcome, c.outcome);
        ASSERT_EQ(ui.messages().size(), 1u);
        // Stopping messages use the title 信息：, while the success note uses 提示.
        EXPECT_EQ(ui.messages()[0].title, "信息：");
        EXPECT_EQ(ui.messages()[0].text, c.message);
        EXPECT_EQ(home.read("options.ini"), c.file);
        EXPECT_EQ(values, c.values);
    }
}

TEST(SettingsTest, SaveWritesTheVariantAsItsNumber) {
    struct Case {
        const char* name;
        std::optional<PackageVariant> chosen;
        std::string written;
        PackageVariant saved;
    };
    const Case cases[] = {
        {"4.X", PackageVariant::Taobao4, "4", PackageVariant::Taobao4},
        {"5.X", PackageVariant::Taobao5, "5", PackageVariant::Taobao5},
        {"neither chosen counts as 5.X", std::nullopt, "5", PackageVariant::Taobao5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const auto ini = home.write("options.ini", kDefaultBytes);
        OptionControls controls = all_set();
        // nullopt stands for neither variant button being selected.
        controls.package_variant = c.chosen;
        // Start from the other variant, so that the save is seen to set it.
        Settings values;
        values.package_variant =
            c.saved == PackageVariant::Taobao4 ? PackageVariant::Taobao5 : PackageVariant::Taobao4;
        FakeUi ui;
        save_settings(ini, controls, values, ui);
        EXPECT_EQ(read_ini_value(ini, "SAVE", "type"), c.written);
        EXPECT_EQ(values.package_variant, c.saved);
    }
}

TEST(SettingsTest, SaveSkipsAnUnknownComboTextAndGoesOn) {
    TempHome home;
    const auto ini = home.write("options.ini", kDefaultBytes);
    OptionControls controls = all_set();
    // A text the combo box does not list is neither saved nor an error: fall and failure_handling
    // stay 3, and later keys such as type are still written.
    controls.picture_failure_handling = "别的";
    Settings values{1, 3, PackageVariant::Taobao5};
    FakeUi ui;
    EXPECT_EQ(save_settings(ini, controls, values, ui).outcome, SaveOutcome::Saved);
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "fall"), "3");
    EXPECT_EQ(values.failure_handling, 3);
    EXPECT_EQ(read_ini_value(ini, "SAVE", "type"), "4");
}

TEST(SettingsTest, FailedWritesAreReturnedNotShown) {
    TempHome home;
    FakeUi ui;
    Settings values;
    // The folder does not exist, so every write fails. The user still sees the success note, and
    // only all_written tells the caller.
    SaveResult result =
        save_settings(home.path() / "missing" / "options.ini", all_set(), values, ui);
    EXPECT_EQ(result.outcome, SaveOutcome::Saved);
    EXPECT_FALSE(result.all_written);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "已经保存！");
}

TEST(SettingsTest, SnapshotKeepsSettingsUntilSaved) {
    TempHome home;
    ASSERT_TRUE(ensure_settings_file(home.path()));
    OptionControls controls;
    Settings values;
    load_settings(settings_path(home.path()), controls, values);
    OptionsSnapshot snapshot;
    snapshot.set(controls);
    snapshot.set_settings(values);

    // Switching to 4.X on the page changes the control, not the variant of the next package.
    snapshot.update([](OptionControls& c) { c.package_variant = PackageVariant::Taobao4; });
    EXPECT_EQ(snapshot.get().package_variant, PackageVariant::Taobao4);
    EXPECT_EQ(snapshot.settings().package_variant, PackageVariant::Taobao5);

    FakeUi ui;
    // save_settings updates the local values, and only set_settings hands them to the snapshot;
    // from then on the snapshot's Settings use 4.X.
    save_settings(settings_path(home.path()), snapshot.get(), values, ui);
    snapshot.set_settings(values);
    EXPECT_EQ(snapshot.settings().package_variant, PackageVariant::Taobao4);
}

}  // namespace
}  // namespace tovrel::settings
