#include "app/WindowAccessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

// A label that the window draws and handles as a link: read as a link, pressed as one.
class AccessibleLinkLabel : public QAccessibleWidget {
public:
    explicit AccessibleLinkLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        auto* label = static_cast<QLabel*>(widget());
        emit label->linkActivated(label->accessibleDescription());
    }
};

// Decided by the names the form gives, which are set before a screen reader can ask: an
// interface is made once per object, so a mark set later could come too late.
QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TForm_main"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("Label13"))
        return new AccessibleLinkLabel(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

void presentMainWindowAsWindow()
{
    QAccessible::installFactory(windowInterface);
}
