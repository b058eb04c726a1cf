#pragma once

// Screen readers announce a program by its top-level frame and its title. The main window is a
// plain widget, which Qt would present as a mere filler, so it is presented as a window.
void presentMainWindowAsWindow();
