#pragma once

#include "common/OwnFiles.h"

#include <QString>
#include <QWidget>

#include <array>
#include <bitset>
#include <memory>
#include <optional>

class AdoConnection;
class AdoQuery;
class CompetitionPage;
class DataSource;
class SingleLinePaste;
class SingleLineValidator;
class SkinData;
class TickTimer;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class CodeReviewPage;
class RecordsStore;
class ReviewSession;
class StatisticsPage;
class TrainingRecorder;

namespace Ui {
class TForm_main;
class CodeEntryPage;
class ElementDrillPage;
class RecallDrillPage;
class ChainPage;
} // namespace Ui

// The program's one window: the toolbar, the page control with its pages, and the
// components they share. Each page is a form of its own, built when it is first shown or first
// reached by a handler, so that start-up builds only the page shown first.
class TForm_main : public QWidget {
    Q_OBJECT

public:
    // The pages of the page control, by index.
    enum Page {
        CodeEntry = 0,
        ElementDrill = 1,
        RecallDrill = 2,
        Chain = 3,
        Statistics = 4,
        Competition = 5,
        CodeReview = 6,
        PageCount
    };

    // Keeps "num.mdb" in the program's own folder.
    explicit TForm_main(QWidget* parent = nullptr);
    // Keeps "num.mdb" in `dataFolder`; for tests.
    explicit TForm_main(const QString& dataFolder, QWidget* parent = nullptr);
    ~TForm_main() override;

    AdoConnection* ADOConnection1;
    AdoQuery* ADOQuery1;
    DataSource* DataSource1;
    TickTimer* Timer1;
    SkinData* SkinData1;

    // The element drill's last drawn word's code, and the timed drill's count and question.
    QString DrawnWordCode;
    int PhaseSeconds = 0;
    QString QuestionText;

    // Runs FormCreate, which opens the code table, unless it has run. The window runs it right
    // after its first paint, or at the first input that comes before that paint.
    void completeStartUp();
    bool startedUp() const { return m_startedUp; }

    // Builds the page's controls from its form, unless they are there already.
    void ensurePage(Page page);
    bool pageBuilt(Page page) const;

    // Start-up and toolbar
    void FormCreate(QObject* Sender);
    void BitBtn1Click(QObject* Sender); // "录入": show the code entry page
    void BitBtn2Click(QObject* Sender); // "元素记忆": show the element drill, draw a code
    void BitBtn3Click(QObject* Sender); // "开始训练": show the timed recall drill
    void BitBtn4Click(QObject* Sender); // "帮助提示": show the mnemonic chain page
    void BitBtn5Click(QObject* Sender); // "统计": show the training records
    void Label13Click(QObject* Sender); // "下载更多的免费软件": open the maker's web site

    // Code entry page
    void Button1Click(QObject* Sender);               // "新建": add a code and its words
    void Button2Click(QObject* Sender);               // "修改": rewrite a stored code's words
    void DBGrid1CellClick(const QModelIndex& Column); // grid: load the row into the boxes
    void importCodeTable(QObject* Sender);            // "导入…": codes and words from a file
    void exportCodeTable(QObject* Sender);            // "导出…": the code table as CSV

    // Element drill page
    void Button3Click(QObject* Sender);      // " 随机", left: draw a code
    void Button4Click(QObject* Sender);      // "查看答案", left: show the code's stored row
    void Button10Click(QObject* Sender);     // " 随机", right: draw a word
    void Button11Click(QObject* Sender);     // "查看答案", right: show the drawn word's code
    void reviewButtonClick(QObject* Sender); // "编码复习（N）": show the code review page

    // The code review, shared by its page and the drill page's button.
    ReviewSession& reviewSession() { return *m_reviewSession; }
    // What takes every reveal of every page into the records.
    TrainingRecorder& recorder() { return *m_recorder; }

    // Timed recall drill page
    void Button5Click(QObject* Sender); // "出题": a new question, memorize phase
    void Timer1Timer(QObject* Sender);  // Timer1's tick: count, switch phase, verdict
    void Button9Click(QObject* Sender); // "提交": end the recall phase at the next tick

    // Mnemonic chain page
    void Button6Click(QObject* Sender); // "粘贴": the clipboard's text into the digit box
    void Button7Click(QObject* Sender); // "记忆法生成": the chain of the digit string
    void Button8Click(QObject* Sender); // "帮助", timed drill: the question's chain

    // Timed recall drill page, beside the drill
    void Button12Click(QObject* Sender); // "比赛项目": show the competition disciplines

    // The maker's web address that the link hands to the desktop.
    static const QString kMakerAddress;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpComponents();
    void setUpSkin();
    void setUpLinks();
    void connectClick(QPushButton* button, void (TForm_main::*handler)(QObject*));
    // False when the trainee chose to stay on the page shown.
    bool showPage(Page page);
    bool mayLeaveShownPage();
    void pageShown(int index);

    // A row of the table of pages: how the page is built, and what runs each time it is shown.
    struct PageEntry {
        void (TForm_main::*build)();
        void (TForm_main::*shown)();
    };
    static const std::array<PageEntry, PageCount> kPages;

    // The pages' forms, each built on first use.
    Ui::CodeEntryPage& entryPage();
    Ui::ElementDrillPage& drillPage();
    Ui::RecallDrillPage& recallPage();
    Ui::ChainPage& chainPage();
    void buildCodeEntryPage();
    void buildElementDrillPage();
    void buildRecallDrillPage();
    void buildChainPage();
    void buildStatisticsPage();
    void buildCompetitionPage();
    void buildCodeReviewPage();
    void prepareControls(QWidget* page);
    QWidget* pageWidget(Page page) const;

    // Code entry page
    void setUpGrid();
    void followGridToCurrentRecord(int row);
    void alignGridToPageBottom();
    QList<QLineEdit*> entryBoxes();
    QStringList entryTexts();
    void clearEntryBoxes();
    QString transferFolder() const;

    // Element drill page
    void updateEmptyTableHint();

    // Timed recall drill page
    std::optional<int> secondsAllowed();
    void recordRun(const QString& answer, bool passed);
    void markWrongDigits(const QString& answer);

    // Statistics page
    void refreshStatisticsPage();
    QStringList storedWordsForStatistics(const QString& code) const;

    // Code review page
    void loadReviewCodes();
    void showReviewCount();
    void elementDrillShown();
    void codeReviewShown();

    SingleLineValidator* m_singleLine;
    SingleLinePaste* m_singleLinePaste;
    std::unique_ptr<Ui::TForm_main> ui;
    std::unique_ptr<Ui::CodeEntryPage> m_entryPage;
    std::unique_ptr<Ui::ElementDrillPage> m_drillPage;
    std::unique_ptr<Ui::RecallDrillPage> m_recallPage;
    std::unique_ptr<Ui::ChainPage> m_chainPage;
    StatisticsPage* m_statisticsPage = nullptr;
    CompetitionPage* m_competitionPage = nullptr;
    CodeReviewPage* m_reviewPage = nullptr;
    std::bitset<PageCount> m_builtPages;
    // The element drill's line for an empty code table; made when first needed.
    QLabel* m_emptyTableHint = nullptr;
    // The training records beside the code table, and what the drills give them.
    RecordsStore* m_records;
    TrainingRecorder* m_recorder;
    ReviewSession* m_reviewSession;
    // The run under way, as its record will need it: codes asked, and the seconds allowed, read
    // when the recall began. The recorder measures the time spent memorizing.
    int m_runCodes = 0;
    int m_runSecondsAllowed = 0;
    QString m_dataFolder;
    // No file the user names for writing may be one of these.
    OwnFilesInUse m_ownFiles;
    // Where the last import or export was, for the next file dialog to start at.
    QString m_transferFolder;
    bool m_startedUp = false;
    // The seconds text last reported as no integer during a run; it is not reported again at
    // every tick while it stays as it is.
    std::optional<QString> m_reportedSecondsText;
};
