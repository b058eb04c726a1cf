#pragma once

#include <QString>

#include <stdexcept>

// A failure of the data-access layer. It carries a message meant for the user; the window's
// failure report shows it as it stands.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};
