#pragma once

#include "TestSupport.h"
#include "Unit_main.h"

#include <QTemporaryDir>

#include <memory>

// A main window over a fresh folder of its own, shown, with every message box recorded in
// place of the user.
class WindowFixture {
public:
    WindowFixture();
    // A window over a folder of the test's own, shared with other windows or prepared before.
    explicit WindowFixture(const QString& folder);
    ~WindowFixture();

    TForm_main& window() { return *m_window; }
    BoxRecorder& boxes() { return m_boxes; }
    QString folder() const { return m_folder; }
    QString databasePath() const;

    // Closes the window and opens a new one on the same folder, as a restart of the program.
    void restart();

    template <typename T> T* control(const char* name) const
    {
        T* found = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the window has no control %s of the asked kind", name);
        return found;
    }

    // Replaces the text of an edit box or memo as a user would, unless it is read-only.
    void type(const char* box, const QString& text);
    void click(const char* button);

    // The code entry page's six boxes: the code and its five words.
    void fillEntryBoxes(const QStringList& texts);
    QStringList entryBoxTexts() const;
    // Fills the six boxes on the code entry page and presses "新建".
    void enterRow(const QStringList& texts);

private:
    void open();

    QTemporaryDir m_dir;
    QString m_folder;
    BoxRecorder m_boxes;
    std::unique_ptr<TForm_main> m_window;
};
