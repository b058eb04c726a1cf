#pragma once

#include "speech/SpeechLanguage.h"

#include <QThreadPool>

// Makes the clips of a language and pace on a thread of its own while the trainee is still
// choosing, so that "开始" finds them kept (spokenClips()) and only lays out the trial. A
// request for other clips replaces one that has not begun; a failure is left for "开始" to meet
// and say. Destroying it waits for the clips being made.
class ClipsAhead {
public:
    ClipsAhead();
    ~ClipsAhead();
    ClipsAhead(const ClipsAhead&) = delete;
    ClipsAhead& operator=(const ClipsAhead&) = delete;

    void prepare(SpeechLanguage language, int paceTenths);

private:
    QThreadPool m_thread;
};
