/*
 * Exports the module's two entry points: the interface number the loader checks, and a factory
 * that wraps a SpokenNumbersPanel as a SpokenPanelControl. The wrapper forwards each call to the
 * panel and connects each panel signal to the matching hook.
 */
#include "app/SpokenPanelModule.h"

#include "app/SpokenNumbersPanel.h"

namespace {
class ModulePanel : public SpokenPanelControl {
public:
    ModulePanel(QWidget* parent, const SpokenPanelHooks& hooks)
        : m_panel(new SpokenNumbersPanel(parent))
    {
        m_panel->setProgramHooks(hooks.drawDigits, hooks.chooseFile);
        m_panel->setStopQuestion(hooks.confirmStop);
        QObject::connect(m_panel, &SpokenNumbersPanel::listeningStarted, hooks.listeningStarted);
        QObject::connect(m_panel, &SpokenNumbersPanel::listeningAbandoned,
                         hooks.listeningAbandoned);
        QObject::connect(m_panel, &SpokenNumbersPanel::settingsChanged, hooks.settingsChanged);
        // The trial is split into settings and digits for the hook. The hook is copied into the
        // lambda because hooks is only a reference held for the constructor's duration.
        QObject::connect(m_panel, &SpokenNumbersPanel::trialHeard,
                         [heard = hooks.trialHeard](const SpokenNumbersPanel::Trial& trial) {
                             heard(trial.settings, trial.digits);
                         });
    }

    QWidget* widget() override { return m_panel; }
    SpokenTrialSettings settings() const override { return m_panel->settings(); }
    void setSettings(const SpokenTrialSettings& settings) override
    {
        m_panel->setSettings(settings);
    }
    bool isListening() const override { return m_panel->isListening(); }
    void abandon() override { m_panel->abandon(); }

private:
    // Created with the caller's parent; this wrapper never deletes it.
    SpokenNumbersPanel* m_panel;
};
} // namespace

int numemo_spoken_interface()
{
    return kSpokenPanelInterface;
}

SpokenPanelControl* numemo_spoken_create(QWidget* parent, const SpokenPanelHooks& hooks)
{
    return new ModulePanel(parent, hooks);
}
