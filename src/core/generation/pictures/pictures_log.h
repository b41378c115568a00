#pragma once

#include <string_view>

#include "core/log_template.h"

// The activity-log lines of the picture steps of an item; each follows a time stamp.

namespace tovrel::generation {

enum class PictureLog {
    MainStart,    ///< worker, row, total
    MainEach,     ///< worker, picture, pictures
    MainDone,     ///< worker, row, total
    SaleStart,    ///< worker, row, total
    SaleEach,     ///< worker, picture, pictures
    SaleDone,     ///< worker, row, total
    Downloading,  ///< worker, row, total, match, matches: a description picture
    Retrying,     ///< worker, row, total, match, matches: its first answer was a failure
    RetryFailed,  ///< worker, row, total, match, matches: the second answer failed too
    Deleted,      ///< worker, row, total, match, matches: its address left the description
};

// clang-format off
inline constexpr LogTemplate<PictureLog> kPictureLog[] = {
    {PictureLog::MainStart,   3, " 线程：{1}  开始下载 第：{2}/{3}  个宝贝   宝贝主图数据！"},
    {PictureLog::MainEach,    3, " 线程：{1}  正在下载 第：{2}/{3}  张 宝贝主图数据... "},
    {PictureLog::MainDone,    3, " 线程：{1}  下载完毕 第：{2}/{3}  个宝贝   宝贝主图数据！"},
    {PictureLog::SaleStart,   3, " 线程：{1}  开始下载 第：{2}/{3}  个宝贝   销售属性图片数据！"},
    {PictureLog::SaleEach,    3, " 线程：{1}  正在下载 第：{2}/{3}  张 销售属性图片数据... "},
    {PictureLog::SaleDone,    3, " 线程：{1}  下载完毕 第：{2}/{3}  个宝贝   销售属性图片数据！"},
    {PictureLog::Downloading, 5, " 线程：{1}  正在下载第:{2}/{3} 个宝贝 描述图片 {4}/{5}"},
    {PictureLog::Retrying,    5, " 线程：{1}  第:{2}/{3} 个宝贝 描述图片 字节集为0 正在重新下载 {4}/{5}"},
    {PictureLog::RetryFailed, 5, " 线程：{1}  第:{2}/{3} 个宝贝 描述图片 字节集为0 重新下载失败===已经删除图片 {4}/{5}"},
    {PictureLog::Deleted,     5, " 线程：{1}  第:{2}/{3} 个宝贝 描述图片 字节集为0 已经删除 {4}/{5}"},
};
// clang-format on
static_assert(kinds_in_order(kPictureLog));

/// The template of a picture step's log line.
constexpr std::string_view log_template(PictureLog kind) {
    return template_for(kPictureLog, kind);
}

}  // namespace tovrel::generation
