#pragma once

#include <QIdentityProxyModel>

namespace tovrel::gui {

/// The file list of Qt's file dialog in the program's language: Qt writes its sizes and dates
/// in the system's locale and its translation lacks "Folder", so on a system in another language
/// "Folder" and "14 Dec" stood beside Chinese captions. Here sizes and dates follow the program's
/// locale, and a folder's kind reads "文件夹"; every other text is the file model's.
class FileListTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    /// The file model's data, with sizes, folders' kind and dates in the program's locale.
    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace tovrel::gui
