#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <optional>

// The layout of "records.db" and the steps that bring an older file up to it.
//
// Each step takes the file from one version to the next (the version kept in "pragma
// user_version"), and the steps run in order inside one "begin immediate" transaction that reads
// the version afresh first: a copy of the program that finds the file made or brought up to date
// by another copy meanwhile just uses it, and a step that fails leaves the file as it was.
// Adding to the layout is one function in RecordsSchema.cpp and one line in its list of steps.
namespace RecordsSchema {

// The version the steps lead to.
inline constexpr int kVersion = 5;

// What a file holds, as far as deciding whose it is goes.
struct Layout {
    int version = 0;
    QStringList tables;
};

// Read in one statement, so that the version and the tables come from one moment of the file.
// Writes nothing.
std::optional<Layout> readLayout(const QSqlDatabase& db, QSqlError* error);

// Whether the file is this program's: an empty file, or one at a version that the steps make
// with the tables of that version (a layout that never shipped, or another program's tables,
// is not). A file of a later version than kVersion counts as this program's.
bool isOurs(const Layout& layout);

enum class Outcome {
    UpToDate, // already at kVersion, or brought to it
    Later,    // a later program's file: left as it is
    NotOurs,  // someone else's tables: left as it is
    Failed    // the transaction failed and was rolled back: see the error
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QSqlError error;
};

// Brings the file to kVersion, all or nothing.
Result bringUpToDate(const QSqlDatabase& db);

} // namespace RecordsSchema
