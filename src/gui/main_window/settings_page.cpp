/*
 * Builds the settings page from local caption tables that are checked at compile time against the
 * core's option-control tables. It keeps a shared options snapshot in step with the controls. Each
 * control writes its own field into the snapshot as soon as it changes. load() reads the file into
 * both the controls and the snapshot. save() copies the controls, writes the file on m_writer's
 * job and, in the result handler, re-enables the button, shows any messages and emits
 * saveFinished. Button-group ids are the core's enum values, so a checked id converts straight
 * back to LinkHandling or PackageVariant, and -1 means nothing is checked.
 */
#include "gui/main_window/settings_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/settings/import_and_network_settings.h"
#include "core/settings/option_form_names.h"
#include "core/settings/settings.h"
#include "core/ui.h"
#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"
#include "gui/dialogs/dialogs.h"

namespace tovrel::gui {
namespace {

// The page gives each option control its caption; which option a control shows, and its
// form name, come from the core's one table of option controls.
struct Captioned {
    std::string_view form_name;
    // A UTF-8 literal, turned into a QString with fromUtf8 where the control is built.
    const char* caption;
};

// Finds the OptionControls member that the core assigns to a special check box's form name, or
// null when the core has no such box. It is constexpr so that the static_assert below can run it
// at compile time.
constexpr bool OptionControls::*special_option(std::string_view form_name) {
    for (const settings::CheckBoxName& box : settings::kSpecialOptionBoxes) {
        if (box.form_name == form_name)
            return box.option;
    }
    return nullptr;
}

// True when any button in a core group table carries the form name.
template <typename Group>
constexpr bool in_group(const Group& group, std::string_view form_name) {
    for (const auto& button : group.buttons) {
        if (button.form_name == form_name)
            return true;
    }
    return false;
}

// The core's choice for a form name; an unknown name falls back to the group's first choice, which
// the static_assert below rules out for this page's tables.
template <typename Group>
constexpr auto choice_of(const Group& group, std::string_view form_name) {
    for (const auto& button : group.buttons) {
        if (button.form_name == form_name)
            return button.choice;
    }
    return group.buttons[0].choice;
}

// clang-format off
// The special options, one per line in the order the page shows them.
constexpr Captioned kSpecialOptions[] = {
    {"选择框5", "天猫自定义销售属性自动转标准属性（默认不勾选，适用天猫宝贝有自定义属性时复制上传到C店情况）"},
    {"选择框4", "去除促销表格（默认不勾选，有时会将本来需要的内容去掉，请注意）"},
    {"选择框1", "自定义销售属性名超16字符之外的去掉（默认不勾选，适用天猫宝贝上传到淘宝的情况）"},
    {"选择框2", "去除销售属性（默认不勾选，适用于天猫部分化妆品采集上传到C店的情况）"},
    {"选择框3", "去除销售属性别名（默认不勾选，适用于天猫部分汽车用品采集上传到C店的情况）"},
};

// The link buttons in the frame, first line then second line.
constexpr Captioned kLinkOptions[] = {
    {"单选框5", "不处理描述中的超链接"},
    {"单选框4", "自动去除描述中超链接"},
    {"单选框3", "将描述中超链接替换为："},
};

constexpr Captioned kVersionOptions[] = {
    {"单选框1", "生成淘宝助理4.X数据"},
    {"单选框2", "生成淘宝助理5.X数据"},
};
// clang-format on

static_assert(std::size(kSpecialOptions) == settings::kSpecialOptionBoxes.size());
// The build fails if a caption table names a control the core lacks, so special_option never
// yields null and choice_of never falls back at run time; the size check above also keeps the
// special boxes equal in count to the core's.
static_assert(
    [] {
        for (const Captioned& c : kSpecialOptions) {
            if (special_option(c.form_name) == nullptr)
                return false;
        }
        for (const Captioned& c : kLinkOptions) {
            if (!in_group(settings::kLinkHandlingButtons, c.form_name))
                return false;
        }
        for (const Captioned& c : kVersionOptions) {
            if (!in_group(settings::kPackageVariantButtons, c.form_name))
                return false;
        }
        return true;
    }(),
    "every control of the page is one of the core's option controls");

// Converts with an explicit length because a string_view need not be null-terminated.
QString form_name(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Collects what the save wants to show; the page shows it on its own thread afterwards.
class MessageRecorder : public Ui {
public:
    // Log lines from the save are dropped; only titles and texts of messages are kept.
    void append_log(std::string_view) override {}
    // Runs inside the writer's job; the collected pairs are moved out as the job's result and
    // shown later by finish_save.
    void show_message(std::string_view title, std::string_view text) override {
        messages.emplace_back(std::string(title), std::string(text));
    }
    std::vector<std::pair<std::string, std::string>> messages;
};

// Selects the button of the id in an exclusive group, or clears the group for -1.
void select_in_group(QButtonGroup* group, int id) {
    // When no button has the id, which includes -1, the group is cleared instead.
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted only
        // for the moment of unchecking it.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

}  // namespace

SettingsPage::SettingsPage(OptionsSnapshot& options, std::filesystem::path settings_file,
                           QWidget* parent)
    : QWidget(parent), m_options(options), m_settings_file(std::move(settings_file)) {
    set_form_name(this, QStringLiteral("宝贝采集设置"));
    // Building comes before connecting, so the values set while building, such as the combo box's
    // -1 index, write nothing into the snapshot.
    build_controls();
    connect_changes();
}

void SettingsPage::build_controls() {
    auto* page = new QVBoxLayout(this);

    page->addWidget(heading(QStringLiteral("图片选项"), this));
    auto* pictures = new QHBoxLayout;
    m_download = new QCheckBox(QStringLiteral("下载描述图片("), this);
    // The form name comes from the core's table, so the page and the settings file agree on the
    // control's name.
    set_form_name(m_download, form_name(settings::kDescriptionPicturesBox.form_name),
                  m_download->text());
    pictures->addWidget(m_download);
    pictures->addWidget(new QLabel(QStringLiteral("描述图片下载失败处理方式："), this));
    m_failure = new QComboBox(this);
    for (std::string_view item : settings::kFailureHandlingItems)
        m_failure->addItem(qt_text(item));
    // The form shows no choice until the settings are loaded, so a save before that asks for
    // one.
    m_failure->setCurrentIndex(-1);
    set_form_name(m_failure, form_name(settings::kPictureFailureList.form_name),
                  QStringLiteral("描述图片下载失败处理方式"));
    pictures->addWidget(m_failure);
    pictures->addWidget(new QLabel(QStringLiteral("建议选择带删除的选项）"), this));
    pictures->addStretch();
    page->addLayout(pictures);

    page->addWidget(heading(QStringLiteral("去超链接"), this));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    set_form_name(frame, QStringLiteral("外形框2"), QStringLiteral("去超链接"));
    auto* links = new QGridLayout(frame);
    // Ids are the core's LinkHandling values (from choice_of), so checkedId converts back with a
    // cast.
    m_links = new QButtonGroup(this);
    for (std::size_t i = 0; i < std::size(kLinkOptions); ++i) {
        const Captioned& option = kLinkOptions[i];
        auto* button = new QRadioButton(QString::fromUtf8(option.caption), frame);
        set_form_name(button, form_name(option.form_name), button->text());
        m_links->addButton(
            button, static_cast<int>(choice_of(settings::kLinkHandlingButtons, option.form_name)));
        // Three buttons fill a two-column grid: i = 0 and 1 go on row 0, and i = 2 goes to row 1,
        // column 0, beside the replacement box at row 1, column 1.
        links->addWidget(button, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    m_link_replacement = new QLineEdit(frame);
    set_form_name(m_link_replacement, form_name(settings::kLinkReplacementBox.form_name),
                  QStringLiteral("待替换链接"));
    links->addWidget(m_link_replacement, 1, 1);
    links->setColumnStretch(1, 1);
    page->addWidget(frame);

    page->addWidget(heading(QStringLiteral("特殊选项"), this));
    for (std::size_t i = 0; i < std::size(kSpecialOptions); ++i) {
        const Captioned& option = kSpecialOptions[i];
        // Index i ties each box to kSpecialOptions[i], and through special_option to its
        // OptionControls field; the same index is used in controls() and show_controls().
        m_special[i] = new QCheckBox(QString::fromUtf8(option.caption), this);
        set_form_name(m_special[i], form_name(option.form_name), m_special[i]->text());
        page->addWidget(m_special[i]);
    }

    page->addWidget(heading(QStringLiteral("生成选项"), this));
    auto* versions = new QHBoxLayout;
    m_versions = new QButtonGroup(this);
    for (const Captioned& option : kVersionOptions) {
        auto* button = new QRadioButton(QString::fromUtf8(option.caption), this);
        set_form_name(button, form_name(option.form_name), button->text());
        // As with the link buttons, the id is the core's PackageVariant value.
        m_versions->addButton(button, static_cast<int>(choice_of(settings::kPackageVariantButtons,
                                                                 option.form_name)));
        versions->addWidget(button);
    }
    versions->addStretch();
    page->addLayout(versions);

    build_import_and_network_controls(page);

    page->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_save = new QPushButton(QStringLiteral("保存配置"), this);
    set_form_name(m_save, QStringLiteral("保存配置"), m_save->text());
    bottom->addWidget(m_save);
    page->addLayout(bottom);
}

// A package for another PC and polite requests: each control off while empty or 0.
void SettingsPage::build_import_and_network_controls(QVBoxLayout* page) {
    // Creates a line edit named after the core table entry, with the given caption.
    const auto text_box = [this](const settings::TextControlName& name, const QString& caption) {
        auto* box = new QLineEdit(this);
        set_form_name(box, form_name(name.form_name), caption);
        return box;
    };
    auto* grid = new QGridLayout;
    page->addWidget(heading(QStringLiteral("异地导入与网络"), this));
    m_import_folder = text_box(settings::kImportFolderBox, QStringLiteral("导入文件夹"));
    m_import_folder->setPlaceholderText(
        QStringLiteral("留空：描述图片按本机路径引用；填写如 D:\\数据包\\"));
    grid->addWidget(new QLabel(QStringLiteral("导入数据包的Windows电脑上的文件夹："), this), 0, 0);
    grid->addWidget(m_import_folder, 0, 1);

    m_request_delay = new QSpinBox(this);
    // At 0 the box shows "不间隔" instead of "0 毫秒"; the upper bound comes from the core.
    m_request_delay->setRange(0, settings::kMaxRequestDelayMs);
    m_request_delay->setSingleStep(100);
    m_request_delay->setSuffix(QStringLiteral(" 毫秒"));
    m_request_delay->setSpecialValueText(QStringLiteral("不间隔"));
    set_form_name(m_request_delay, form_name(settings::kRequestDelayBox.form_name),
                  QStringLiteral("同一网站两次请求的间隔"));
    grid->addWidget(new QLabel(QStringLiteral("同一网站两次请求的间隔："), this), 1, 0);
    grid->addWidget(m_request_delay, 1, 1, Qt::AlignLeft);

    m_proxy = text_box(settings::kProxyBox, QStringLiteral("代理服务器"));
    m_proxy->setPlaceholderText(
        QStringLiteral("留空：直接连接；填写如 http://主机:端口 或 socks5://主机:端口"));
    grid->addWidget(new QLabel(QStringLiteral("代理服务器："), this), 2, 0);
    grid->addWidget(m_proxy, 2, 1);
    m_proxy_password = text_box(settings::kProxyPasswordBox, QStringLiteral("代理密码"));
    // The proxy password is masked on screen but stored in the snapshot as plain text like the
    // other boxes.
    m_proxy_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("代理密码："), this), 3, 0);
    grid->addWidget(m_proxy_password, 3, 1);
    grid->setColumnStretch(1, 1);
    page->addLayout(grid);
}

void SettingsPage::connect_import_and_network_changes() {
    // Binds a line edit to a string member of OptionControls through a member pointer, so the
    // three text options share one handler; each keystroke stores the whole current text.
    const auto follow = [this](QLineEdit* box, std::string OptionControls::*option) {
        connect(box, &QLineEdit::textChanged, this, [this, option](const QString& text) {
            m_options.update(
                [option, value = text.toStdString()](OptionControls& c) { c.*option = value; });
        });
    };
    follow(m_import_folder, settings::kImportFolderBox.option);
    follow(m_proxy, settings::kProxyBox.option);
    follow(m_proxy_password, settings::kProxyPasswordBox.option);
    connect(m_request_delay, &QSpinBox::valueChanged, this, [this](int value) {
        m_options.update(
            [value](OptionControls& c) { c.*settings::kRequestDelayBox.option = value; });
    });
}

// Each control writes its own option into the snapshot the moment it changes, so the next item
// a worker takes already sees it; the three copied values change only on load and save.
void SettingsPage::connect_changes() {
    connect(m_download, &QCheckBox::toggled, this, [this](bool on) {
        m_options.update([on](OptionControls& c) { c.download_description_pictures = on; });
    });
    connect(m_failure, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_options.update([value = text.toStdString()](OptionControls& c) {
            c.picture_failure_handling = value;
        });
    });
    // idToggled fires for the button turning off as well as the one turning on; reading checkedId
    // stores the final state either way, and an empty group (-1) stores None.
    connect(m_links, &QButtonGroup::idToggled, this, [this](int, bool) {
        const int id = m_links->checkedId();
        const LinkHandling links = id < 0 ? LinkHandling::None : static_cast<LinkHandling>(id);
        m_options.update([links](OptionControls& c) { c.link_handling = links; });
    });
    connect(m_link_replacement, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_options.update(
            [value = text.toStdString()](OptionControls& c) { c.link_replacement = value; });
    });
    for (std::size_t i = 0; i < m_special.size(); ++i) {
        connect(m_special[i], &QCheckBox::toggled, this, [this, i](bool on) {
            // The member pointer is looked up each time the box toggles; the static_assert
            // guarantees that the lookup finds a field.
            m_options.update([field = special_option(kSpecialOptions[i].form_name),
                              on](OptionControls& c) { c.*field = on; });
        });
    }
    connect(m_versions, &QButtonGroup::idToggled, this, [this](int, bool) {
        const int id = m_versions->checkedId();
        // With no version checked, package_variant is set to empty rather than to a default
        // choice.
        const std::optional<PackageVariant> variant =
            id < 0 ? std::nullopt : std::optional(static_cast<PackageVariant>(id));
        m_options.update([variant](OptionControls& c) { c.package_variant = variant; });
    });
    connect_import_and_network_changes();
    connect(m_save, &QPushButton::clicked, this, &SettingsPage::save);
}

// Reads every control into a fresh OptionControls; package_variant keeps its default when no
// version button is checked.
OptionControls SettingsPage::controls() const {
    OptionControls c;
    c.download_description_pictures = m_download->isChecked();
    // With no choice selected (index -1), currentText is empty, so an empty string is stored.
    c.picture_failure_handling = m_failure->currentText().toStdString();
    const int link = m_links->checkedId();
    c.link_handling = link < 0 ? LinkHandling::None : static_cast<LinkHandling>(link);
    c.link_replacement = m_link_replacement->text().toStdString();
    for (std::size_t i = 0; i < m_special.size(); ++i)
        c.*special_option(kSpecialOptions[i].form_name) = m_special[i]->isChecked();
    const int version = m_versions->checkedId();
    if (version >= 0)
        c.package_variant = static_cast<PackageVariant>(version);
    c.import_folder = m_import_folder->text().toStdString();
    c.request_delay_ms = m_request_delay->value();
    c.proxy = m_proxy->text().toStdString();
    c.proxy_password = m_proxy_password->text().toStdString();
    return c;
}

void SettingsPage::show_controls(const OptionControls& c) {
    m_download->setChecked(c.download_description_pictures);
    // findText gives -1 for a value that is not in the list, which leaves the combo box with no
    // choice, as before the settings were loaded.
    m_failure->setCurrentIndex(m_failure->findText(qt_text(c.picture_failure_handling)));
    // None is shown as no checked button, the reverse of the -1 → None mapping in controls().
    select_in_group(m_links,
                    c.link_handling == LinkHandling::None ? -1 : static_cast<int>(c.link_handling));
    m_link_replacement->setText(qt_text(c.link_replacement));
    for (std::size_t i = 0; i < m_special.size(); ++i)
        m_special[i]->setChecked(c.*special_option(kSpecialOptions[i].form_name));
    select_in_group(m_versions, c.package_variant ? static_cast<int>(*c.package_variant) : -1);
    m_import_folder->setText(qt_text(c.import_folder));
    m_request_delay->setValue(c.request_delay_ms);
    m_proxy->setText(qt_text(c.proxy));
    m_proxy_password->setText(qt_text(c.proxy_password));
}

void SettingsPage::load() {
    // Read on the window's thread: options.ini is a few hundred bytes, read once at start-up
    // before the window is shown, like any editor's settings. Writes go to m_writer.
    OptionControls controls = this->controls();
    Settings values = m_options.settings();
    settings::load_settings(m_settings_file, controls, values);
    // Showing the values fires the change handlers, which also update the snapshot field by field;
    // set() then stores the complete set in one step.
    show_controls(controls);
    m_options.set(controls);
    m_options.set_settings(values);
}

void SettingsPage::save() {
    // Re-enabled by finish_save once the job has delivered its result.
    m_save->setEnabled(false);
    // The job runs saves in the order of the clicks, so they never overlap in the file.
    m_writer.start_with_result(
        [this, controls = controls()] {
            // The settings are read from the snapshot inside the job and are stored back with
            // set_settings after the write.
            Settings values = m_options.settings();
            MessageRecorder recorder;
            // A failed write is not reported to the user: the settings stay in effect for this
            // session, and the next save tries again.
            settings::save_settings(m_settings_file, controls, values, recorder);
            m_options.set_settings(values);
            return std::move(recorder.messages);
        },
        [this](const std::vector<Message>& messages) { finish_save(messages); });
}

// Runs as the job's result handler: it shows the messages in the order the save reported them,
// then emits saveFinished.
void SettingsPage::finish_save(const std::vector<Message>& messages) {
    m_save->setEnabled(true);
    for (const Message& message : messages)
        show_message_box(this, qt_text(message.first), qt_text(message.second));
    emit saveFinished();
}

}  // namespace tovrel::gui
