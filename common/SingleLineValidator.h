#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// An edit box holds one line. Text pasted or dropped into it may carry line breaks (a copied
// line usually ends in one); they are taken out so that the digits or words around them join
// up and nothing else of the text is lost.

// The text without its line breaks (CR, LF, and the Unicode line and paragraph separators).
// `cursor`, a position in the text, is moved back by the breaks removed before it.
QString withoutLineBreaks(const QString& text, int* cursor = nullptr);

// Keeps an edit box's text on one line, whichever way the text got there.
class SingleLineValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& cursor) const override;
};

// Shows a value read from the code table in a box exactly as it is stored, line breaks and
// all (they show as blanks), so that writing the box back unchanged changes nothing.
void setStoredText(QLineEdit* box, const QString& text);
