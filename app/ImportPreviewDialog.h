#pragma once

#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// Shows what an import would do before anything is written: how many codes are new, changed
// (each with its old and new words) and unchanged, and every line that is not imported with the
// reason. The user overwrites, adds the new codes only, or cancels.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    ImportPreviewDialog(const CodeTableFile& file, const ImportPlan& plan,
                        QWidget* parent = nullptr);

    // Shows the dialog and returns the user's choice; nothing when cancelled.
    std::optional<ImportMode> ask();

    // Tests answer the dialog without blocking: while an answerer is set, ask() hands it the
    // dialog, filled in but not shown, and returns its answer.
    using Answerer = std::function<std::optional<ImportMode>(ImportPreviewDialog&)>;
    static void setAnswerer(Answerer answerer);

    // The choice made with the buttons so far.
    std::optional<ImportMode> choice() const { return m_choice; }

    QString summary() const;
    // Each row: the line, the code, the stored words, the file's words.
    QTableWidget* changes() const { return m_changes; }
    // Each row: the line and the reason.
    QTableWidget* badLines() const { return m_badLines; }
    QPushButton* overwriteButton() const { return m_overwrite; }
    QPushButton* addNewOnlyButton() const { return m_addNewOnly; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The table columns of changes().
    enum ChangeColumn { ChangeLine = 0, ChangeCode, ChangeOld, ChangeNew, ChangeColumnCount };
    enum BadLineColumn { BadLineNumber = 0, BadLineReason, BadLineColumnCount };

private:
    void choose(ImportMode mode);

    QLabel* m_summary;
    QTableWidget* m_changes;
    QTableWidget* m_badLines;
    QPushButton* m_overwrite;
    QPushButton* m_addNewOnly;
    QPushButton* m_cancel;
    std::optional<ImportMode> m_choice;
};
