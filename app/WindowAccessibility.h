#pragma once

// Screen readers announce a program by its top-level frame and its title. The main window is a
// plain widget, which Qt would present as a mere filler, so it is presented as a window. The
// toolbar's link label (Label13) is presented as a link that a screen reader can press: its
// press action emits the label's linkActivated, as a click on a link would.
void presentMainWindowAsWindow();
