#pragma once

#include <QString>

// Shows an information box captioned "提示" with one OK button and returns when it is closed.
void ShowNotice(const QString& text);
