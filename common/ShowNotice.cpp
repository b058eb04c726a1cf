#include "ShowNotice.h"

#include "ModalBox.h"

void ShowNotice(const QString& text)
{
    showModalBox(QMessageBox::Information, QStringLiteral("提示"), text);
}
