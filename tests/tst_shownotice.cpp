/*
 * Checks ShowNotice in two ways. With the modal box interceptor set, one call becomes exactly one
 * recorded request, with an information icon, the fixed caption and the text unchanged. With the
 * interceptor cleared, a real QMessageBox is shown and inspected from a timer while the call
 * blocks.
 */
#include "TestMain.h"
#include "common/ModalBox.h"
#include "common/ShowNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestShowNotice : public QObject {
    Q_OBJECT

private slots:
    void requestsInformationBox_data();
    void requestsInformationBox();
    void realBoxIsModalWhileTimersTick();
};

void TestShowNotice::requestsInformationBox_data()
{
    QTest::addColumn<QString>("text");

    QTest::addRow("one line") << "该数字已存在";
    QTest::addRow("several lines") << "回答错误\n正确答案：\n0123456789";
    QTest::addRow("empty") << "";
}

void TestShowNotice::requestsInformationBox()
{
    QFETCH(QString, text);
    QList<ModalBoxRequest> boxes;
    setModalBoxInterceptor([&boxes](const ModalBoxRequest& box) { boxes.append(box); });

    ShowNotice(text);
    setModalBoxInterceptor({});

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Information);
    QCOMPARE(boxes.first().caption, QStringLiteral("提示"));
    QCOMPARE(boxes.first().text, text);
}

void TestShowNotice::realBoxIsModalWhileTimersTick()
{
    const QString text = QStringLiteral("回答正确\n用时：00:01:40\n继续努力");
    QPointer<QMessageBox> seen;
    QString caption;
    QString shownText;
    QList<QAbstractButton*> buttons;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* parent = nullptr;
    int ticksWhileOpen = 0;

    // A separate timer goes on ticking while the box is open; once it has ticked for a while
    // with the box seen, it answers the box.
    QTimer ticker;
    ticker.setInterval(10);
    // The timer still fires because the box runs its own event loop. activeModalWidget finds the
    // box, whose properties are read once, and the 30th tick then clicks Ok, which closes the box
    // and lets ShowNotice return.
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (!seen) {
            seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!seen)
                return;
            caption = seen->windowTitle();
            shownText = seen->text();
            buttons = seen->buttons();
            button = seen->standardButton(buttons.value(0));
            icon = seen->icon();
            modality = seen->windowModality();
            format = seen->textFormat();
            parent = seen->parentWidget();
        }
        if (++ticksWhileOpen == 30)
            seen->button(QMessageBox::Ok)->click();
    });
    ticker.start();

    ShowNotice(text);

    QVERIFY(seen.isNull() || !seen->isVisible());
    // ShowNotice stayed blocked through all 30 ticks and returned on the click.
    QCOMPARE(ticksWhileOpen, 30);
    QCOMPARE(caption, QStringLiteral("提示"));
    QCOMPARE(shownText, text);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(button, QMessageBox::Ok);
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(format, Qt::PlainText); // a quoted "<b>" shows as typed
    // Shown with no parent widget, and modal for the whole application rather than for one window.
    QCOMPARE(parent, nullptr);
}

NUMEMO_TEST_MAIN(TestShowNotice)
#include "tst_shownotice.moc"
