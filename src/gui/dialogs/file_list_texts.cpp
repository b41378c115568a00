/*
 * Rewrites some display texts of a QFileSystemModel as they pass through the identity proxy. A
 * file's size and every entry's modification time are formatted with program_locale(), and a
 * folder's kind becomes "文件夹". Other roles, folder sizes and the kinds of files fall through to
 * the source model unchanged.
 */
#include "gui/dialogs/file_list_texts.h"

#include <QFileSystemModel>
#include <QLocale>

#include "gui/startup/qt_chinese.h"

namespace tovrel::gui {
namespace {

// The columns of Qt's file model.
enum FileColumn { Name, Size, Kind, Modified };

}  // namespace

QVariant FileListTexts::data(const QModelIndex& index, int role) const {
    // qobject_cast gives null when the source is not a QFileSystemModel; nothing is rewritten
    // then.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // isDir, size and lastModified take source indexes, so the proxy index is mapped first.
    const QModelIndex source = mapToSource(index);
    const QLocale locale = program_locale();
    switch (index.column()) {
        case Size:
            if (!files->isDir(source))
                return locale.formattedDataSize(files->size(source));
            // Folders keep the source model's size text.
            break;
        case Kind:
            if (files->isDir(source))
                return QStringLiteral("文件夹");
            break;
        case Modified:
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
    }
    return QIdentityProxyModel::data(index, role);
}

}  // namespace tovrel::gui
