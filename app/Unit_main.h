#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AdoConnection;
class AdoQuery;
class DataSource;
class SkinData;
class TickTimer;
class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QPushButton;

namespace Ui {
class TForm_main;
}

// The program's one window: the toolbar, the four pages and the components they share.
class TForm_main : public QWidget {
    Q_OBJECT

public:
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

    // Start-up and toolbar
    void FormCreate(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void Label13Click(QObject* Sender);

    // Code entry page
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void DBGrid1CellClick(const QModelIndex& Column);

    // Element drill page
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);

    // Timed recall drill page
    void Button5Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Button9Click(QObject* Sender);

    // Mnemonic chain page
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);

    // The maker's web address that the link hands to the desktop.
    static const QString kMakerAddress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpComponents();
    void setUpPageControl();
    void setUpEditBoxesAndButtons();
    void setUpSkin();
    void setUpGrid();
    void sizeLabelsToText(QWidget* area);
    void connectHandlers();
    void connectClick(QPushButton* button, void (TForm_main::*handler)(QObject*));
    void followGridToCurrentRecord(int row);
    void alignGridToPageBottom();
    std::optional<bool> tabLeavesGrid(const QKeyEvent& key) const;
    void setUpLinks();
    QList<QLineEdit*> entryBoxes() const;
    QStringList entryTexts() const;
    void clearEntryBoxes();
    std::optional<int> secondsAllowed();
    std::optional<QStringList> storedWordsOf(const QString& code);

    std::unique_ptr<Ui::TForm_main> ui;
    QString m_dataFolder;
    // The seconds text last reported as no integer during a run; it is not reported again at
    // every tick while it stays as it is.
    std::optional<QString> m_reportedSecondsText;
};
