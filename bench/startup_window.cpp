// Starts as the program does, on the data folder named on the command line; the first-paint
// hook compiled in beside it reports the end of the main window's first paint.
#include "app/Application.h"
#include "app/Unit_main.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: startup_window <data folder>\n", stderr);
        return 2;
    }
    Application app(argc, argv);
    TForm_main window(QString::fromLocal8Bit(argv[1]));
    window.show();
    return app.exec();
}
