#pragma once

#include <string_view>

// The main window's own texts: captions, the maker's note, the credit line and the introduction
// that the activity log opens with. The version text itself comes from the core, which compares
// it with the credential pool.

namespace tovrel::gui {

/// The product's title; the caption is the title followed by " V3.56".
inline constexpr std::string_view kProductTitle = "Tovrel";
/// The window's caption (and the tooltip of the notification-area icon).
inline constexpr std::string_view kWindowCaption = "Tovrel V3.56";

/// The two-line note from the maker at the top of the window.
inline constexpr std::string_view kMakerNote =
    "Tovrel 宝贝复制助手：一键生成淘宝助理数据包。\n"
    "首次使用请先看“使用帮助”。";

/// The second part of the status bar.
inline constexpr std::string_view kCreditLine = "Tovrel 工作室 出品";

/// What the activity log shows before the first line: what the tool does, the steps, and a
/// note on the terms of use.
inline constexpr std::string_view kLogIntroduction =
    "欢迎使用 Tovrel！本工具把淘宝、天猫店铺中的宝贝复制为淘宝助理数据包（CSV 文件和图片"
    "文件夹），导入淘宝助理后即可上传到您自己的店铺。\n"
    "\n"
    "使用步骤：1. 在工具栏选择“单个采集”、“列表采集”或“店铺采集”；2. 把宝贝、分类或店铺的"
    "网页地址粘贴到上面的地址框，点“添加到列表”；3. 需要时点“更改”设置数据包的保存位置；"
    "4. 点“生成数据包”，完成后按提示打开数据包所在的文件夹。\n"
    "\n"
    "使用须知：请只复制您有权使用的宝贝信息和图片，并遵守淘宝平台的规则；因使用本工具产生"
    "的一切后果由使用者自行承担。";

/// The caption of the list's extra column that shows how each row of a run ended.
inline constexpr std::string_view kStatusColumn = "状态";
/// A row that was written to the package.
inline constexpr std::string_view kRowDone = "完成";
/// A row that gave no package row; the reason follows.
inline constexpr std::string_view kRowFailed = "失败：";

}  // namespace tovrel::gui
