/*
 * Checks save_settings and load_settings with the import folder, request delay and proxy options.
 * It checks what reaches options.ini and the separate owner-only password file, and how the saved
 * Settings feed a web::Politeness through apply_politeness. It also checks that a save stops with
 * one message at the first value that fails, and that bad values read from the file count as off.
 */
#include "core/settings/import_and_network_settings.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/settings/import_folder_setting.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "core/web/proxy_address.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::settings {
namespace {

using test::FakeUi;
using test::TempHome;

// A state a save gets through, with the four options as the case sets them.
OptionControls saveable() {
    // This string is kept as it stands; the test relies only on a save getting through with it.
    OptionControls controls;
    controls.picture_failure_handling = "保持不变";
    controls.link_handling = LinkHandling::Keep;
    controls.package_variant = PackageVariant::Taobao5;
    return controls;
}

TEST(ImportAndNetworkSettings, OffLeavesTheFileAsItWasAndOnLoadsBack) {
    TempHome home;
    const auto ini = home.write("options.ini", default_settings_file());
    FakeUi ui;
    Settings values;
    // The default file saved with the options off gains none of their keys.
    ASSERT_EQ(save_settings(ini, saveable(), values, ui).outcome, SaveOutcome::Saved);
    const std::string off_file = home.read("options.ini");
    EXPECT_EQ(off_file.find("import_folder"), std::string::npos);
    EXPECT_EQ(off_file.find("request_delay"), std::string::npos);
    EXPECT_EQ(off_file.find("proxy"), std::string::npos);

    OptionControls on = saveable();
    // A lower-case drive with forward slashes is saved upper-cased with backslashes and a trailing
    // backslash. The proxy loses its surrounding spaces.
    on.import_folder = "d:/数据包";
    on.request_delay_ms = 1500;
    on.proxy = " socks5://me@127.0.0.1:1080 ";
    on.proxy_password = "秘密";
    ASSERT_EQ(save_settings(ini, on, values, ui).outcome, SaveOutcome::Saved);
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "import_folder"), "D:\\数据包\\");
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "request_delay"), "1500");
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "proxy"), "socks5://me@127.0.0.1:1080");
    // The password never stands in options.ini: it has an owner-only file of its own.
    EXPECT_EQ(home.read("options.ini").find("proxy_password"), std::string::npos);
    EXPECT_EQ(home.read("proxy_password"), "秘密");
    // Only the permission bits are compared, and only owner read and write may be set.
    EXPECT_EQ(std::filesystem::status(home.path() / "proxy_password").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(values.import_folder, "D:\\数据包\\");
    EXPECT_EQ(values.request_delay_ms, 1500);
    EXPECT_EQ(values.proxy, "socks5://me@127.0.0.1:1080");
    EXPECT_EQ(values.proxy_password, "秘密");

    OptionControls loaded;
    Settings loaded_values;
    load_settings(ini, loaded, loaded_values);
    // Loading gives back exactly the Settings that the save produced.
    EXPECT_EQ(loaded_values, values);
    EXPECT_EQ(loaded.import_folder, "D:\\数据包\\");
    EXPECT_EQ(loaded.proxy_password, "秘密");

    web::Politeness politeness;
    apply_politeness(loaded_values, politeness);
    EXPECT_EQ(politeness.delay(), std::chrono::milliseconds(1500));
    // The proxy takes its password from the separate file, along with the scheme, user, host and
    // port.
    EXPECT_EQ(politeness.proxy(), (web::ProxyAddress{"socks5", "me", "秘密", "127.0.0.1", 1080}));

    // Turning them off again writes the keys empty: nothing is left on by a stale value.
    ASSERT_EQ(save_settings(ini, saveable(), values, ui).outcome, SaveOutcome::Saved);
    // The "missing" default tells an absent key from one written empty, and each key must be
    // present and empty.
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "import_folder", "missing"), "");
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "request_delay", "missing"), "");
    EXPECT_EQ(read_ini_value(ini, "DL_PIC", "proxy", "missing"), "");
    EXPECT_EQ(values, (Settings{0, 1, PackageVariant::Taobao5}));
    apply_politeness(values, politeness);
    EXPECT_EQ(politeness.delay(), std::chrono::milliseconds(0));
    EXPECT_EQ(politeness.proxy(), std::nullopt);
}

TEST(ImportAndNetworkSettings, ASaveStopsAtAValueThatDoesNotPass) {
    struct Case {
        const char* name;
        std::function<void(OptionControls&)> change;
        SaveOutcome outcome;
        std::string_view message;
    };
    // Each case breaks one value, so the save must stop with its own outcome and message.
    const Case cases[] = {
        {"relative import folder", [](OptionControls& c) { c.import_folder = "数据包"; },
         SaveOutcome::BadImportFolder, settings::kBadImportFolderText},
        {"network share", [](OptionControls& c) { c.import_folder = "\\\\pc\\share"; },
         SaveOutcome::BadImportFolder, settings::kBadImportFolderText},
        {"proxy without port", [](OptionControls& c) { c.proxy = "http://127.0.0.1"; },
         SaveOutcome::BadProxy, web::kBadProxyText},
        {"proxy password in the address",
         [](OptionControls& c) { c.proxy = "http://me:pw@127.0.0.1:8080"; }, SaveOutcome::BadProxy,
         kProxyPasswordApartText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const auto ini = home.write("options.ini", default_settings_file());
        OptionControls controls = saveable();
        // A password is set so the test can see that the stop keeps it out of options.ini and out
        // of values.
        controls.proxy_password = "kept out";
        c.change(controls);
        Settings values;
        FakeUi ui;
        EXPECT_EQ(save_settings(ini, controls, values, ui).outcome, c.outcome);
        // Exactly one message is shown, with a fixed title.
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].title, "信息：");
        EXPECT_EQ(ui.messages()[0].text, c.message);
        EXPECT_EQ(home.read("options.ini").find("proxy_password"), std::string::npos)
            << "the keys after the stop keep their old values";
        EXPECT_EQ(values.proxy_password, "");
    }
}

TEST(ImportAndNetworkSettings, ValuesInTheFileThatDoNotPassCountAsOff) {
    TempHome home;
    // The file holds a relative folder, a very large delay and a proxy without a scheme. Each of
    // these fails its check.
    const auto ini = home.write("options.ini",
                                "[DL_PIC]\r\nimport_folder=pkg\\\r\nrequest_delay=99999999\r\n"
                                "proxy=127.0.0.1:8080\r\n");
    OptionControls controls;
    Settings values;
    load_settings(ini, controls, values);
    // The control shows the raw text while the Settings value stays off.
    EXPECT_EQ(controls.import_folder, "pkg\\") << "the box shows what the file has";
    EXPECT_EQ(controls.proxy, "127.0.0.1:8080");
    EXPECT_EQ(values.import_folder, "");
    EXPECT_EQ(values.request_delay_ms, 0);
    EXPECT_EQ(values.proxy, "");

    // A password written into the address by hand still reaches the proxy, never a line.
    home.write("options.ini", "[DL_PIC]\r\nproxy=http://me:pw@h:1\r\nproxy_password=other\r\n");
    load_settings(ini, controls, values);
    web::Politeness politeness;
    apply_politeness(values, politeness);
    ASSERT_TRUE(politeness.proxy());
    // The password in the address wins over proxy_password=other, and shown() masks it.
    EXPECT_EQ(politeness.proxy()->password, "pw");
    EXPECT_EQ(politeness.proxy()->shown(), "http://me:***@h:1");
}

}  // namespace
}  // namespace tovrel::settings
