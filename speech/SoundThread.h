#pragma once

class QThread;

// The thread on which the program speaks to the sound server. Qt Multimedia's PulseAudio backend
// waits for the server inside its calls (30 s for a server that does not answer, for ever for a
// stream it never confirms) and keeps its connection on the thread that first asked for a
// device, so every call into it is made here and the window's thread never waits for one.
// Started when first asked for; ended with the application, unless it is still waiting for a
// server that does not answer, when it is left to the end of the process.
QThread* soundThread();
