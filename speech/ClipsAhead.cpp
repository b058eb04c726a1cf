/*
 * Fills the spokenClips() cache on a one-thread pool; the result itself is thrown away.
 */
#include "speech/ClipsAhead.h"

#include "speech/SpokenClips.h"

ClipsAhead::ClipsAhead()
{
    m_thread.setMaxThreadCount(1);
}

ClipsAhead::~ClipsAhead()
{
    m_thread.waitForDone();
}

void ClipsAhead::prepare(SpeechLanguage language, int paceTenths)
{
    // Drops a queued request that has not begun.
    m_thread.clear();
    m_thread.start([language, paceTenths] { spokenClips(language, paceTenths); });
}
