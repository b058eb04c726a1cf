// Reading a code table file up to the size limit, and showing its import preview: a file of
// unclosed quotes, which once made the reader quadratic, and a file of the full size with every
// code many times. Prints rows of the benchmark table.

#include "Timing.h"
#include "app/ImportPreviewDialog.h"
#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 7;
// Each row's target: a file under the size limit is read, or refused, at once.
constexpr double kReadTargetMs = 200;
constexpr double kPreviewTargetMs = 500;

QString codeOf(int i)
{
    return i < 10 ? QString::number(i) : QStringLiteral("%1").arg(i - 10, 2, 10, QLatin1Char('0'));
}

// 100,000 lines that each leave a quote open, and one good line.
QByteArray unclosedQuotes()
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "0,\"x\",\"y\n";
    return bytes + "7,锄头\n";
}

// The 110 codes over and over with five words each, up to the size limit: every line but the
// last of each code is reported as given twice.
QByteArray fullSizeTable()
{
    QByteArray bytes;
    for (int i = 0;; ++i) {
        const QString code = codeOf(i % 110);
        const QByteArray line =
            (code + ",雨衣" + code + ",衣衫,\"婴儿, 椅儿\",医生,\" 前后 \"\n").toUtf8();
        if (bytes.size() + line.size() > kMaxCodeTableFileBytes)
            return bytes;
        bytes += line;
    }
}

void row(const char* measure, const std::vector<double>& ms, double target)
{
    const double value = median(ms);
    std::printf("| file reading | %s, median of %d | %.1f ms | ≤ %.0f ms | %s |\n", measure,
                kRounds, value, target, value <= target ? "PASS" : "FAIL");
}

// Read, planned against an empty table and shown in the preview dialog, as an import does up to
// the user's choice.
double previewOnce(const QByteArray& bytes)
{
    return millisecondsOf([&bytes] {
        const CodeTableFile file = readCodeTableBytes(bytes);
        const ImportPreview preview{file, planImport(file.rows, {})};
        ImportPreviewDialog dialog(preview, [&preview](const QString&) { return preview; });
        dialog.show();
        QApplication::processEvents();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray quotes = unclosedQuotes();
    const QByteArray full = fullSizeTable();
    std::vector<double> quotesMs, fullMs, previewMs;
    // Round 0 warms the caches and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        const double quotesOnce = millisecondsOf([&] { readCodeTableBytes(quotes); });
        const double fullOnce = millisecondsOf([&] { readCodeTableBytes(full); });
        const double previewOnceMs = previewOnce(full);
        std::fprintf(stderr, "round %d: quotes %.1f ms, full %.1f ms, preview %.1f ms\n", round,
                     quotesOnce, fullOnce, previewOnceMs);
        if (round > 0) {
            quotesMs.push_back(quotesOnce);
            fullMs.push_back(fullOnce);
            previewMs.push_back(previewOnceMs);
        }
    }
    row(qPrintable(
            QStringLiteral("%1 KB of lines that leave a quote open").arg(quotes.size() / 1000)),
        quotesMs, kReadTargetMs);
    row(qPrintable(
            QStringLiteral("1 MiB: the 110 codes %1 times over").arg(full.count('\n') / 110)),
        fullMs, kReadTargetMs);
    row("the same 1 MiB read, planned and shown in the import preview", previewMs,
        kPreviewTargetMs);
    return 0;
}
