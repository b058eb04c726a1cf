/*
 * Shows an information box through showModalBox with a fixed caption.
 */
#include "common/ShowNotice.h"

#include "common/ModalBox.h"

void ShowNotice(const QString& text)
{
    showModalBox(QMessageBox::Information, QStringLiteral("提示"), text);
}
