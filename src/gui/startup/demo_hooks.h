#pragma once

namespace tovrel::gui {

class MainWindow;

/// Hooks for the demo and for looking at the window without a person, each set by an
/// environment variable and doing nothing without it:
///   TOVREL_DEMO_SHOP=ADDRESS  chooses "店铺采集" and puts ADDRESS in the address box;
///   TOVREL_DEMO_ADD=1         then clicks "添加到列表" (a screenshot waits for the listing);
///   TOVREL_DEMO_RUN=1         after the listing, clicks "生成数据包"; the screenshot is taken
///                             once 8 rows have finished, while the run goes on;
///   TOVREL_DEMO_CHANGE=1      opens "更改"; the screenshot shows its file dialog, which then
///                             closes;
///   TOVREL_DEMO_TAB=N         shows page N (1: "配置", 2: "帮助") instead of "采集";
///   TOVREL_SCREENSHOT=FILE    saves a PNG of the main window shortly after start-up and prints
///                             "screenshot: FILE"; with TOVREL_SCREENSHOT_QUIT=1 the program
///                             then ends.
void apply_demo_hooks(MainWindow& window);

}  // namespace tovrel::gui
