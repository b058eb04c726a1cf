#pragma once

#include "TestSupport.h"
#include "app/Unit_main.h"

#include <QTemporaryDir>

#include <memory>

// The window's controls by what they do, with their captions, so that a test reads as the
// behaviour it drives.
namespace Control {
// Toolbar
inline constexpr char kEntryPage[] = "BitBtn1";    // "录入"
inline constexpr char kDrillPage[] = "BitBtn2";    // "元素记忆": shows the drill, draws a code
inline constexpr char kTrainingPage[] = "BitBtn3"; // "开始训练"
inline constexpr char kChainPage[] = "BitBtn4";    // "帮助提示"
inline constexpr char kStatisticsPage[] = "BitBtn5"; // "统计"
inline constexpr char kLink[] = "Label13";           // "下载更多的免费软件"
// Code entry page
inline constexpr char kCodeBox[] = "Edit1"; // "数字", then Edit2 to Edit6 for "记法1" to "记法5"
inline constexpr char kNewCode[] = "Button1";     // "新建"
inline constexpr char kRewriteCode[] = "Button2"; // "修改"
inline constexpr char kGrid[] = "DBGrid1";
// Element drill page
inline constexpr char kCodePrompt[] = "Label7";
inline constexpr char kDrawCode[] = "Button3";    // " 随机", left
inline constexpr char kRevealWords[] = "Button4"; // "查看答案", left
inline constexpr char kWordsBox[] = "Edit7";
inline constexpr char kWordPrompt[] = "Label11";
inline constexpr char kDrawWord[] = "Button10";   // " 随机", right
inline constexpr char kRevealCode[] = "Button11"; // "查看答案", right
inline constexpr char kCodeOfWordBox[] = "Edit11";
// Timed recall drill page
inline constexpr char kQuestion[] = "Memo1";
inline constexpr char kSecondsAllowed[] = "Edit10";
inline constexpr char kCodeCount[] = "Edit8";
inline constexpr char kAsk[] = "Button5";    // "出题"
inline constexpr char kSubmit[] = "Button9"; // "提交"
inline constexpr char kClock[] = "VornTimeBox1";
inline constexpr char kHelp[] = "Button8"; // "帮助": the question's chain
inline constexpr char kAnswer[] = "Memo2";
// Mnemonic chain page
inline constexpr char kDigits[] = "Edit9";
inline constexpr char kPaste[] = "Button6"; // "粘贴"
inline constexpr char kChain[] = "Button7"; // "记忆法生成"
inline constexpr char kChainMemo[] = "Memo3";
} // namespace Control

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
