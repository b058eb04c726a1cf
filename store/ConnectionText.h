#pragma once

#include <QString>

#include <optional>

// The parts of a connection text that the store understands. Only known keys are read, so a
// data source that holds ";" still names its whole file.
struct ConnectionText {
    QString provider;
    QString dataSource;
    QString password;
    bool hasDataSource = false;
};

// Reads "Key=Value;Key=Value" texts as the data-access routines build them. Keys are matched
// without regard to case and to blanks around "="; a value runs up to the ";" that starts the
// next known key, or to the end of the text, and unknown keys are part of the value before
// them. The data source runs up to the last password key, so a path may hold anything.
ConnectionText parseConnectionText(const QString& text);

// The provider name that the data-access routines hand over.
inline constexpr char16_t kJetProvider[] = u"Microsoft.Jet.OLEDB.4.0";
