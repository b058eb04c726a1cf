#include "WindowFixture.h"

#include "store/CodeTable.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

WindowFixture::WindowFixture()
    : WindowFixture(QString())
{
}

WindowFixture::WindowFixture(const QString& folder)
    : m_folder(folder.isEmpty() ? m_dir.path() : folder)
{
    open();
}

WindowFixture::~WindowFixture() = default;

QString WindowFixture::databasePath() const
{
    return CodeTable::filePath(m_folder);
}

void WindowFixture::open()
{
    m_window.reset();
    m_window = std::make_unique<TForm_main>(m_folder);
    // Tests reach the drill pages' controls by name; the window builds a page when it is first
    // shown, which the tests of that behaviour check on a window of their own. The statistics
    // page is built as a user meets it, by its toolbar button.
    for (int page = 0; page < TForm_main::Statistics; ++page)
        m_window->ensurePage(static_cast<TForm_main::Page>(page));
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the window was not exposed");
    // Tests go on as a user would once the window is there: with the code table open.
    m_window->completeStartUp();
}

void WindowFixture::restart()
{
    open();
}

void WindowFixture::type(const char* box, const QString& text)
{
    QWidget* widget = control<QWidget>(box);
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->isReadOnly()) {
        edit->selectAll();
        edit->insert(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget); memo && !memo->isReadOnly()) {
        // A read-only memo takes no typing, as for a user.
        memo->selectAll();
        memo->insertPlainText(text);
    }
}

void WindowFixture::click(const char* button)
{
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
}

namespace {
const char* const kEntryBoxes[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
} // namespace

void WindowFixture::fillEntryBoxes(const QStringList& texts)
{
    for (int i = 0; i < 6; ++i)
        type(kEntryBoxes[i], texts.value(i));
}

QStringList WindowFixture::entryBoxTexts() const
{
    QStringList texts;
    for (const char* box : kEntryBoxes)
        texts.append(control<QLineEdit>(box)->text());
    return texts;
}

void WindowFixture::enterRow(const QStringList& texts)
{
    click(Control::kEntryPage);
    fillEntryBoxes(texts);
    click(Control::kNewCode);
}
