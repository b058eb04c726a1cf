#include "app/WindowAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {
QAccessibleInterface* mainWindowInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TForm_main") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

void presentMainWindowAsWindow()
{
    QAccessible::installFactory(mainWindowInterface);
}
