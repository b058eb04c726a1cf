// Stands in for a program or a handler that the Windows shell starts: appends one line to the
// file named in NUMEMO_ARGUMENTS_LOG, the folder it was started in followed by its arguments,
// each in brackets.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QString line = QDir::currentPath();
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        line += QStringLiteral(" [%1]").arg(argument);
    QFile log(qEnvironmentVariable("NUMEMO_ARGUMENTS_LOG"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    log.write((line + QLatin1Char('\n')).toUtf8());
    return log.flush() ? 0 : 1;
}
