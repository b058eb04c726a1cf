#include "store/SqlFailure.h"

#include <QCoreApplication>

namespace {

// SQLite's primary result codes that a user can act on.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26
};

QString adviceFor(int code)
{
    switch (code) {
    case Busy:
    case Locked:
        return QCoreApplication::translate("store", "数据库文件正被另一个程序使用，请稍后再试。");
    case ReadOnly:
        return QCoreApplication::translate("store", "数据库文件或它所在的文件夹不能写入。");
    case Full:
        return QCoreApplication::translate("store", "磁盘已满，请腾出空间后再试。");
    case IoError:
        return QCoreApplication::translate("store", "读写磁盘出错。");
    case Corrupt:
    case NotADatabase:
        return QCoreApplication::translate("store", "文件已损坏或不是数据库。");
    case CantOpen:
        return QCoreApplication::translate("store", "文件打不开。");
    default:
        return {};
    }
}

} // namespace

QString describeFailure(const QString& whatFailed, const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    const QString advice = isNumber ? adviceFor(code) : QString();
    // SQLite's own text, in English, is given only where there is no advice to act on.
    if (!advice.isEmpty())
        return whatFailed + QStringLiteral("：") + advice;
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return whatFailed + QStringLiteral("：（%1）").arg(reason);
}
