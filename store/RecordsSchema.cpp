#include "store/RecordsSchema.h"

#include "store/CodeReviews.h"

#include <QSqlQuery>

#include <iterator>

namespace RecordsSchema {

namespace {

// One step of the layout: from the version before to the version it makes. A step only adds to
// the file; every record the file holds stays.
struct Step {
    int from;
    int to;
    bool (*apply)(QSqlQuery& query);
};

bool execAll(QSqlQuery& query, std::initializer_list<const char*> statements)
{
    for (const char* statement : statements) {
        if (!query.exec(QString::fromUtf8(statement)))
            return false;
    }
    return true;
}

// The reveals of codes and words, the timed runs, and the settings.
bool createRecordTables(QSqlQuery& query)
{
    return execAll(
        query,
        {"create table code_reveal (id integer primary key, code text not null,"
         " ms integer not null, at integer not null)",
         // The statistics read the last reveals of each code from this index alone.
         "create index code_reveal_by_code on code_reveal (code, id, ms)",
         // Counting a code's reveals would read all of them each time the statistics are shown.
         "create table code_summary (code text primary key, reveals integer not null) without "
         "rowid",
         "create trigger code_reveal_counted after insert on code_reveal begin"
         " insert into code_summary (code, reveals) values (new.code, 1)"
         " on conflict (code) do update set reveals = reveals + 1; end",
         "create table word_reveal (id integer primary key, word text not null, code text not null,"
         " ms integer not null, at integer not null)",
         "create table run (id integer primary key, at integer not null, codes integer not null,"
         " seconds_allowed integer not null, seconds_spent integer not null,"
         " question text not null, answer text not null, digits_correct integer not null,"
         " passed integer not null)",
         "create table setting (name text primary key, value text not null)"});
}

// The attempts at the competition disciplines; the page's choices go in the settings.
bool createCompetitionTables(QSqlQuery& query)
{
    return execAll(
        query,
        {"create table competition_attempt (id integer primary key, at integer not null,"
         " discipline text not null, settings text not null, question text not null,"
         " answer text not null, memorise_allowed integer not null,"
         " memorise_ms integer not null, recall_allowed integer not null,"
         " recall_ms integer not null, score integer not null, digits_correct integer not null,"
         " new_best integer not null)",
         // A discipline's best and last attempts are read from this index.
         "create index competition_attempt_by_discipline on competition_attempt"
         " (discipline, settings, id)"});
}

// The code review: one row per review, and each card's state after its last.
bool createCodeReviewTables(QSqlQuery& query)
{
    for (const char* statement : CodeReviews::schema()) {
        if (!query.exec(QString::fromUtf8(statement)))
            return false;
    }
    return true;
}

// The word reveals read by code as the code reveals are: an index by code and a count per code,
// filled from the reveals the file already holds.
bool indexWordReveals(QSqlQuery& query)
{
    return execAll(
        query,
        {"create index word_reveal_by_code on word_reveal (code, id, ms)",
         "create table word_summary (code text primary key, reveals integer not null) without "
         "rowid",
         "insert into word_summary (code, reveals) select code, count(*) from word_reveal"
         " group by code",
         "create trigger word_reveal_counted after insert on word_reveal begin"
         " insert into word_summary (code, reveals) values (new.code, 1)"
         " on conflict (code) do update set reveals = reveals + 1; end"});
}

// In order. The first step makes an empty file's tables at version 2: version 1 was a layout
// that never left development, so no step leads from it and a file that says 1 is not ours.
constexpr Step kSteps[] = {
    {0, 2, createRecordTables},
    {2, 3, createCompetitionTables},
    {3, 4, createCodeReviewTables},
    {4, 5, indexWordReveals},
};

static_assert(std::size(kSteps) > 0 && std::end(kSteps)[-1].to == kVersion,
              "the last step makes the current version");

bool isMadeByAStep(int version)
{
    for (const Step& step : kSteps) {
        if (step.to == version)
            return true;
    }
    return false;
}

Result failed(const QSqlQuery& query)
{
    return {Outcome::Failed, query.lastError()};
}

// Inside the transaction: the file as it is now decides, whatever was read before it began.
Result applySteps(const QSqlDatabase& db, QSqlQuery& query)
{
    QSqlError error;
    const std::optional<Layout> layout = readLayout(db, &error);
    if (!layout)
        return {Outcome::Failed, error};
    if (layout->version > kVersion)
        return {Outcome::Later, {}};
    if (!isOurs(*layout))
        return {Outcome::NotOurs, {}};
    int version = layout->version;
    for (const Step& step : kSteps) {
        if (step.from != version)
            continue;
        if (!step.apply(query))
            return failed(query);
        version = step.to;
    }
    // A file found up to date is left without a write.
    if (version != layout->version &&
        !query.exec(QStringLiteral("pragma user_version = %1").arg(version)))
        return failed(query);
    return {Outcome::UpToDate, {}};
}

} // namespace

std::optional<Layout> readLayout(const QSqlDatabase& db, QSqlError* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "select v.user_version, m.name from pragma_user_version as v"
            " left join sqlite_master as m on m.type = 'table' and m.name not like 'sqlite\\_%'"
            " escape '\\'"))) {
        *error = query.lastError();
        return std::nullopt;
    }
    Layout layout;
    while (query.next()) {
        layout.version = query.value(0).toInt();
        if (!query.value(1).isNull())
            layout.tables.append(query.value(1).toString());
    }
    if (query.lastError().isValid()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return layout;
}

bool isOurs(const Layout& layout)
{
    if (layout.version == 0)
        return layout.tables.isEmpty();
    return layout.version > kVersion || isMadeByAStep(layout.version);
}

Result bringUpToDate(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("begin immediate")))
        return failed(query);
    Result result = applySteps(db, query);
    if (result.outcome != Outcome::Failed && query.exec(QStringLiteral("commit")))
        return result;
    if (result.outcome != Outcome::Failed)
        result = failed(query);
    query.exec(QStringLiteral("rollback"));
    return result;
}

} // namespace RecordsSchema
