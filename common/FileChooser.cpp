#include "common/FileChooser.h"

#include "common/ModalBox.h"
#include "common/OwnFiles.h"

#include <QDir>
#include <QFileDialog>

namespace {
FileChooserInterceptor& interceptor()
{
    static FileChooserInterceptor current;
    return current;
}
} // namespace

void setFileChooserInterceptor(FileChooserInterceptor newInterceptor)
{
    interceptor() = std::move(newInterceptor);
}

namespace {
QString askUser(QWidget* parent, const FileRequest& request, const QString& filter)
{
    if (interceptor())
        return interceptor()(request);
    if (request.choice == FileChoice::Open)
        return QFileDialog::getOpenFileName(parent, request.caption, request.suggested, filter);
    return QFileDialog::getSaveFileName(parent, request.caption, request.suggested, filter);
}
} // namespace

// Every writer of a file the user names takes its path from here, so this one check keeps all
// of them off the code table and the records: the save dialog's "replace?" is no guard, as the
// user cannot know which files the program keeps.
QString chooseFile(QWidget* parent, const FileRequest& request, const QString& filter)
{
    const QString path = askUser(parent, request, filter);
    if (request.choice == FileChoice::Save && !path.isEmpty() &&
        isOneOfFiles(path, ownFilesInUse())) {
        showModalBox(QMessageBox::Critical, QStringLiteral("错误"),
                     QStringLiteral("不能写入“%1”：这是程序自己的文件（码表或训练记录），"
                                    "写入会把它换掉，里面的内容就没有了。请换一个文件名。"
                                    "什么都没有写入。")
                         .arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    return path;
}
