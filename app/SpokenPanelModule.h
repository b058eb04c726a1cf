#pragma once

#include "common/FileChooser.h"
#include "speech/SpokenTrialSettings.h"

#include <QString>

#include <functional>

class QWidget;

// The functions of the spoken numbers module (libnumemo-spoken.so), which alone links espeak-ng
// and Qt Multimedia, so that the program starts without loading them (they and the libraries
// behind them cost about 10 ms at every start). The competition page loads it when 听记数字 is
// first chosen (see SpokenPanelLoader).

// Raised whenever the interface below changes, so that a module left over from another build is
// refused instead of being called with the wrong arguments.
inline constexpr int kSpokenPanelInterface = 2;

// What the panel asks of the program, and tells it. The program's random generator and file
// chooser are handed in, since the module's own copies of them would be others than the
// program's.
struct SpokenPanelHooks {
    std::function<QString(int count)> drawDigits;
    std::function<QString(QWidget*, const FileRequest&, const QString&)> chooseFile;
    std::function<void()> listeningStarted;
    std::function<void()> listeningAbandoned;
    // Asked on "停止" while the digits are read: true to stop. The program asks in its own boxes.
    std::function<bool()> confirmStop;
    std::function<void()> settingsChanged;
    std::function<void(const SpokenTrialSettings&, const QString& digits)> trialHeard;
};

// The panel as the page holds it.
class SpokenPanelControl {
public:
    virtual ~SpokenPanelControl() = default;
    // The panel itself, a child of the parent it was made for.
    virtual QWidget* widget() = 0;
    virtual SpokenTrialSettings settings() const = 0;
    virtual void setSettings(const SpokenTrialSettings& settings) = 0;
    virtual bool isListening() const = 0;
    virtual void abandon() = 0;
};

extern "C" {
Q_DECL_EXPORT int numemo_spoken_interface();
// A new panel, child of `parent`; the caller owns the control, the parent the widget.
Q_DECL_EXPORT SpokenPanelControl* numemo_spoken_create(QWidget* parent,
                                                       const SpokenPanelHooks& hooks);
}
