// The element drill page: a random code and its words, a random word and its code.

#include "Unit_main.h"

#include "ui_Unit_main.h"

#include "ElementDrill.h"
#include "RandomCode.h"
#include "ShowNotice.h"

void TForm_main::Button3Click(QObject*)
{
    ui->Label7->setText(RandomCode());
    ui->Label7->adjustSize();
    ui->Edit7->clear();
}

void TForm_main::Button4Click(QObject*)
{
    ui->Edit7->clear();
    ui->Edit7->setText(revealRow(*ADOQuery1, ui->Label7->text()));
}

void TForm_main::Button10Click(QObject*)
{
    const std::optional<DrawnWord> drawn = drawWord(*ADOQuery1);
    if (!drawn) {
        ShowNotice(QStringLiteral("码表里还没有可以抽取的记法。\n"
                                  "请先在“录入”页录入数字和它的记法（记法1到记法4）。"));
        return;
    }
    DrawnWordCode = drawn->code;
    ui->Label11->setText(drawn->word);
    ui->Label11->adjustSize();
}

void TForm_main::Button11Click(QObject*)
{
    ui->Edit11->setText(DrawnWordCode);
}
