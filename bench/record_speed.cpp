// What recording adds to a reveal click on the element drill: the click as the window handles it
// ("查看答案": the code's row looked up and shown), against the same click followed by the
// recorder's work, alternating within one run, over a records file that already holds 100,000
// reveals. Prints rows of the benchmark table.

#include "RecordsFill.h"
#include "Timing.h"
#include "app/Unit_main.h"
#include "pages/TrainingRecorder.h"
#include "store/AdoQuery.h"
#include "store/RecordsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kClicks = 501;

QString codeOf(int i)
{
    return i < 10 ? QString::number(i) : QStringLiteral("%1").arg(i - 10, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString folder = QDir::currentPath();
    if (!fillRecords(folder, 100000, 0)) {
        std::fputs("could not fill records.db\n", stderr);
        return 1;
    }
    TForm_main window(folder);
    window.show();
    window.completeStartUp();
    for (int i = 0; i < 110; ++i)
        window.ADOQuery1->appendRecord({codeOf(i), "山鸡", "三七", "", "", ""});
    RecordsStore store(folder);
    TrainingRecorder recorder(store);
    const auto draw = [&window] {
        window.Button3Click(nullptr);
        QCoreApplication::processEvents();
    };

    // The first record of a session opens and checks the file; it is shown on its own row.
    draw();
    recorder.codeDrawn(window.findChild<QLabel*>("Label7")->text());
    const double firstOfSession = millisecondsOf([&] {
        window.Button4Click(nullptr);
        recorder.codeRevealed();
    });

    std::vector<double> plain;
    std::vector<double> recorded;
    for (int i = 0; i < kClicks; ++i) {
        draw();
        plain.push_back(millisecondsOf([&] { window.Button4Click(nullptr); }));
        draw();
        recorder.codeDrawn(window.findChild<QLabel*>("Label7")->text());
        recorded.push_back(millisecondsOf([&] {
            window.Button4Click(nullptr);
            recorder.codeRevealed();
        }));
    }
    if (store.state() != RecordsStore::State::Ready || store.codeTimings().size() != 110) {
        std::fputs("the reveals were not recorded\n", stderr);
        return 1;
    }
    const double without = median(plain);
    const double with = median(recorded);
    const double added = with - without;
    std::printf("| recording | reveal click with and without recording, alternating, median of %d "
                "each | %.3f ms with, %.3f ms without: %.3f ms added | ≤ 1 ms added | %s |\n",
                kClicks, with, without, added, added <= 1.0 ? "PASS" : "FAIL");
    std::printf("| recording | first recorded reveal of a session (opens and checks the file "
                "of 100,000 reveals) | %.1f ms | — | — |\n",
                firstOfSession);
    return 0;
}
