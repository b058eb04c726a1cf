/*
 * Turns a failed SQLite operation into one line for the user. The primary result code is taken
 * from the driver's native error code and matched against the common failures. The line then holds
 * what was being done, followed by either translated advice or SQLite's own reason.
 */
#include "store/SqlFailure.h"

#include <QCoreApplication>

namespace {

QString adviceFor(int code)
{
    switch (code) {
    case SqliteCode::Busy:
    case SqliteCode::Locked:
        return QCoreApplication::translate("store", "数据库文件正被另一个程序使用，请稍后再试。");
    case SqliteCode::ReadOnly:
        return QCoreApplication::translate("store", "数据库文件或它所在的文件夹不能写入。");
    case SqliteCode::Full:
        return QCoreApplication::translate("store", "磁盘已满，请腾出空间后再试。");
    case SqliteCode::IoError:
        return QCoreApplication::translate("store", "读写磁盘出错。");
    case SqliteCode::Corrupt:
    case SqliteCode::NotADatabase:
        return QCoreApplication::translate("store", "文件已损坏或不是数据库。");
    case SqliteCode::CantOpen:
        return QCoreApplication::translate("store", "文件打不开。");
    default:
        return {};
    }
}

} // namespace

int primaryCode(const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    // SQLite's extended result codes keep the primary code in their low eight bits, so masking
    // with 0xff maps an extended code onto the cases above; a native code that is not a number
    // gives -1.
    return isNumber ? code & 0xff : -1;
}

QString describeFailure(const QString& whatFailed, const QSqlError& error)
{
    const int code = primaryCode(error);
    const QString advice = code >= 0 ? adviceFor(code) : QString();
    // SQLite's own text, in English, is given only where there is no advice to act on.
    if (!advice.isEmpty())
        return whatFailed + QStringLiteral("：") + advice;
    // Qt's combined text stands in when the driver gave no database text of its own.
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return whatFailed + QStringLiteral("：（%1）").arg(reason);
}
