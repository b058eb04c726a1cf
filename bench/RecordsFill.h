#pragma once

#include <QString>

// Makes "records.db" in the folder anew, as a year of training leaves it: `reveals` code reveals
// spread over the 110 codes, slower for higher codes, `wordReveals` reveals of words of the 110
// codes, and `runs` timed runs growing longer. The schema comes from the store's first record;
// the bulk goes in through one transaction of its own, which the program never needs to do.
bool fillRecords(const QString& folder, int reveals, int runs, int wordReveals = 0);
