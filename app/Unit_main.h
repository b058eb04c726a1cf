#pragma once

#include <QString>
#include <QWidget>

class AdoConnection;
class AdoQuery;
class DataSource;
class SkinData;
class TickTimer;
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

    void FormCreate(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpComponents();
    void setUpSkin();
    void setUpGrid();
    void sizeLabelsToText();
    void connectHandlers();
    void connectClick(QPushButton* button, void (TForm_main::*handler)(QObject*));
    void followGridToCurrentRecord(int row);
    void alignGridToPageBottom();

    Ui::TForm_main* ui;
    QString m_dataFolder;
};
