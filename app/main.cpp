/*
 * Builds the application, shows the main window and runs the event loop.
 */
#include "app/Application.h"
#include "app/Unit_main.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    TForm_main Form_main;
    Form_main.show();
    app.exec();
    return 0;
}
