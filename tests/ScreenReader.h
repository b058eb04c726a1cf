#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// What a screen reader reads of the labels and buttons under a widget at one moment, beside
// what they show: their names through Qt's accessibility interface, which the desktop's screen
// reader reads over AT-SPI.
class ScreenReaderView {
public:
    explicit ScreenReaderView(const QWidget* root);

    // The controls whose shown text differs between the two moments and that a screen reader
    // did not read as shown at one of them, each as "name: shows …, read …". A text that changes
    // must be read as it stands, never under a fixed name.
    static QStringList misread(const ScreenReaderView& before, const ScreenReaderView& after);

private:
    struct Control {
        QPointer<const QWidget> widget;
        QString shown;
        QString read;
    };
    QHash<const QWidget*, Control> m_controls;
};
