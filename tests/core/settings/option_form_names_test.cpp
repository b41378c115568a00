/*
 * Ties the table of form control names to what a save really writes and loads. every_control
 * builds one entry for each named control: a change that sets that control on top of the
 * saveable() state, and the text the file should then hold. all_on applies those changes together.
 * The tests check that the table names each form control once, that a full save writes exactly the
 * table's keys, and that each control, saved alone, lands under its key and loads back into an
 * equal OptionControls.
 */
#include "core/settings/option_form_names.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::settings {
namespace {

using test::FakeUi;
using test::TempHome;

// A state that a save gets through: nothing ticked, every choice made, links kept.
OptionControls saveable() {
    // The combo box gets a known text and both button groups a choice. An empty combo box, or no
    // link button, would make save_settings stop with a message.
    OptionControls controls;
    controls.picture_failure_handling = "保持不变";
    controls.link_handling = LinkHandling::Keep;
    controls.package_variant = PackageVariant::Taobao5;
    return controls;
}

// One control as the table names it: how to change it and what the file then keeps.
struct Control {
    // Several radio buttons of one group share the same ini_key and differ only in this name.
    std::string form_name;
    std::string ini_key;
    // Applied to a saveable state, it changes only what the control needs and leaves the result
    // saveable.
    std::function<void(OptionControls&)> change;
    std::string saved;  // the value of ini_key after the save, UTF-8
};

std::vector<Control> every_control() {
    std::vector<Control> out;
    // Turns a pointer to a bool member of OptionControls into a change that ticks that box.
    const auto tick = [](bool OptionControls::*box) {
        return [box](OptionControls& c) { c.*box = true; };
    };
    // The description-pictures box saves the word 真, while the special option boxes below save 1.
    out.push_back({std::string(kDescriptionPicturesBox.form_name),
                   std::string(kDescriptionPicturesBox.ini_key),
                   tick(kDescriptionPicturesBox.option), "真"});
    for (const CheckBoxName& box : kSpecialOptionBoxes) {
        out.push_back(
            {std::string(box.form_name), std::string(box.ini_key), tick(box.option), "1"});
    }
    // The value is captured by copy, so the change can run after the caller's string is gone.
    const auto text = [](const TextControlName& control, std::string value) {
        return [member = control.option, value](OptionControls& c) { c.*member = value; };
    };
    // The combo box saves the number behind the chosen text, 2 for 删除图片, not the text itself.
    out.push_back({std::string(kPictureFailureList.form_name),
                   std::string(kPictureFailureList.ini_key), text(kPictureFailureList, "删除图片"),
                   "2"});
    out.push_back({std::string(kLinkReplacementBox.form_name),
                   std::string(kLinkReplacementBox.ini_key),
                   [](OptionControls& c) {
                       // The replacement address is only written when links are replaced, so this
                       // change also picks Replace.
                       c.link_handling = LinkHandling::Replace;
                       c.*kLinkReplacementBox.option = "http://mine/";
                   },
                   "http://mine/"});
    // Buttons are taken in table order, and the expected numbers follow that order: link buttons
    // write 1, 2, 3 and variant buttons write 4, 5.
    const std::string link_numbers[] = {"1", "2", "3"};
    for (std::size_t i = 0; i < kLinkHandlingButtons.buttons.size(); ++i) {
        const auto& button = kLinkHandlingButtons.buttons[i];
        out.push_back({std::string(button.form_name), std::string(kLinkHandlingButtons.ini_key),
                       [choice = button.choice](OptionControls& c) {
                           c.*kLinkHandlingButtons.option = choice;
                           // A replacement needs its address, or the save stops.
                           if (choice == LinkHandling::Replace) {
                               c.link_replacement = "http://x/";
                           }
                       },
                       link_numbers[i]});
    }
    const std::string variant_numbers[] = {"4", "5"};
    for (std::size_t i = 0; i < kPackageVariantButtons.buttons.size(); ++i) {
        const auto& button = kPackageVariantButtons.buttons[i];
        out.push_back({std::string(button.form_name), std::string(kPackageVariantButtons.ini_key),
                       [choice = button.choice](OptionControls& c) {
                           c.*kPackageVariantButtons.option = choice;
                       },
                       variant_numbers[i]});
    }
    out.push_back({std::string(kImportFolderBox.form_name), std::string(kImportFolderBox.ini_key),
                   text(kImportFolderBox, "D:\\数据包\\"), "D:\\数据包\\"});
    // The delay is a number in OptionControls and is saved as its decimal text.
    out.push_back({std::string(kRequestDelayBox.form_name), std::string(kRequestDelayBox.ini_key),
                   [](OptionControls& c) { c.*kRequestDelayBox.option = 250; }, "250"});
    out.push_back({std::string(kProxyBox.form_name), std::string(kProxyBox.ini_key),
                   text(kProxyBox, "http://127.0.0.1:3128"), "http://127.0.0.1:3128"});
    out.push_back({std::string(kProxyPasswordBox.form_name), std::string(kProxyPasswordBox.ini_key),
                   text(kProxyPasswordBox, "pw"), "pw"});
    return out;
}

// Every option switched on, so that a save writes every key.
OptionControls all_on() {
    // Building on saveable() keeps the result saveable after the boxes and texts are switched on.
    OptionControls controls = saveable();
    for (const Control& control : every_control()) {
        if (control.form_name.starts_with("单选框"))
            continue;  // one choice of a group stands for the whole group
        control.change(controls);
    }
    return controls;
}

TEST(OptionFormNames, EveryOptionControlOfThePageIsNamedOnce) {
    // Sorting both lists turns a missing, extra or duplicated name into a mismatch, whatever order
    // the table uses.
    std::vector<std::string> names;
    for (const Control& control : every_control()) {
        names.push_back(control.form_name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {
        "单选框1", "单选框2",    "单选框3",  "单选框4",    "单选框5", "组合框1",
        "编辑框4", "选择框1",    "选择框2",  "选择框3",    "选择框4", "选择框5",
        "选择框6", "导入文件夹", "请求间隔", "代理服务器", "代理密码"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(OptionFormNames, AFullSaveWritesExactlyTheKeysOfTheTable) {
    TempHome home;
    // The file starts empty, so every key line found afterwards comes from this one save.
    const auto ini = home.write("options.ini", "");
    FakeUi ui;
    Settings values;
    // Links replaced, so that the replacement address is written too, and every option on.
    OptionControls controls = all_on();
    controls.link_handling = LinkHandling::Replace;
    controls.link_replacement = "http://x/";
    ASSERT_TRUE(save_settings(ini, controls, values, ui).all_written);

    std::set<std::string> written;
    const std::string text = home.read("options.ini");
    // The loop splits on CRLF and takes the text before the first '=' as the key, so headers like
    // [DL_PIC] are skipped. For the last line, end is text.size(), so at becomes size + 2 and the
    // loop ends.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(at, end - at);
        if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            written.insert(line.substr(0, eq));
        }
        at = end + 2;
    }
    // The proxy's password is the one option kept out of options.ini (a file of its own).
    std::set<std::string> named;
    for (const Control& control : every_control()) {
        if (control.ini_key != kProxyPasswordBox.ini_key) {
            named.insert(control.ini_key);
        }
    }
    // Sets compare which keys appear, not how often or in what order.
    EXPECT_EQ(written, named);
    // The password file holds just the password text, "pw" here.
    EXPECT_EQ(home.read("proxy_password"), controls.proxy_password);
}

TEST(OptionFormNames, EachControlIsSavedUnderItsKeyAndLoadsBack) {
    // Each control gets a fresh home seeded with the default file, so one control's save never
    // shows up in the next case.
    for (const Control& control : every_control()) {
        SCOPED_TRACE(control.form_name);
        TempHome home;
        const auto ini = home.write("options.ini", default_settings_file());
        OptionControls controls = saveable();
        control.change(controls);
        FakeUi ui;
        Settings values;
        ASSERT_EQ(save_settings(ini, controls, values, ui).outcome, SaveOutcome::Saved);
        // Only type lives in [SAVE]; every other key of the table is in [DL_PIC].
        const std::string section = control.ini_key == "type" ? "SAVE" : "DL_PIC";
        if (control.ini_key == kProxyPasswordBox.ini_key) {
            EXPECT_EQ(home.read("proxy_password"), control.saved);
        } else {
            EXPECT_EQ(read_ini_value(ini, section, control.ini_key), control.saved);
        }

        // Loading into default-built objects must rebuild the saved controls exactly, the baseline
        // choices included.
        OptionControls loaded;
        Settings loaded_values;
        load_settings(ini, loaded, loaded_values);
        EXPECT_EQ(loaded, controls);
    }
}

}  // namespace
}  // namespace tovrel::settings
