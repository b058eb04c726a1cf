#pragma once

#include <QString>

// Removes leading and trailing blanks and control characters; every value read back from the
// code table, and the question copied to the chain page, is trimmed this way.
QString trimText(const QString& text);
