#include "common/FileChooser.h"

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

QString chooseFile(QWidget* parent, const FileRequest& request, const QString& filter)
{
    if (interceptor())
        return interceptor()(request);
    if (request.choice == FileChoice::Open)
        return QFileDialog::getOpenFileName(parent, request.caption, request.suggested, filter);
    return QFileDialog::getSaveFileName(parent, request.caption, request.suggested, filter);
}
