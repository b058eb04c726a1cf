#pragma once

class QCoreApplication;
class QLocale;

// Qt's own texts (the OK of a message box, an edit box's context menu) in the language of the
// locale, from Qt's translations installed on the system; the program's own texts are Chinese
// whatever the locale. False, with nothing installed, when Qt has no translation for it.
bool installQtTranslation(QCoreApplication& application, const QLocale& locale);
