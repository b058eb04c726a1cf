// Reports the first paint of the first window a program shows, without a line of the program
// changed: compiled into a program beside its own sources, it starts with the application.
#include "FirstPaintReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {
class FirstWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow()) {
                QCoreApplication::instance()->removeEventFilter(this);
                new FirstPaintReport(window);
            }
        }
        return false;
    }
};

void watchFirstWindow()
{
    QCoreApplication::instance()->installEventFilter(
        new FirstWindowWatch(QCoreApplication::instance()));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstWindow)
