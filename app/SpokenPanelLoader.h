#pragma once

#include "app/SpokenPanelModule.h"

#include <QString>
#include <QStringList>

#include <memory>

// Loads the spoken numbers module (once per program) and makes its panel.
class SpokenPanelLoader {
public:
    struct Made {
        std::unique_ptr<SpokenPanelControl> control; // null when the module is missing
        QString problem;                             // one line for the page
        QString details;                             // which files were tried and why
    };

    static Made create(QWidget* parent, const SpokenPanelHooks& hooks);

    static QString moduleFileName();
    // Where the module is looked for, first to last: beside the program, then where the build
    // put it.
    static QStringList moduleFolders();
};
