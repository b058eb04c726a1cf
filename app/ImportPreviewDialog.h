#pragma once

#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// What an import would do, for the user to see before anything is written.
struct ImportPreview {
    CodeTableFile file;
    ImportPlan plan;
};

// Shows what an import would do before anything is written: the encoding the file is read in,
// which the user may change, every code that would be written with the words it would get (new
// codes and changed ones, each beside its stored words), how many are unchanged, and every line
// that is not imported with the reason. The user overwrites, adds the new codes only, or cancels.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the same file again in another encoding; the dialog then shows what that would do.
    using Reader = std::function<ImportPreview(const QString& encoding)>;

    ImportPreviewDialog(const ImportPreview& preview, Reader readInEncoding,
                        QWidget* parent = nullptr);

    // Shows the dialog and returns the user's choice; nothing when cancelled.
    std::optional<ImportMode> ask();

    // Tests answer the dialog without blocking: while an answerer is set, ask() hands it the
    // dialog, filled in but not shown, and returns its answer.
    using Answerer = std::function<std::optional<ImportMode>(ImportPreviewDialog&)>;
    static void setAnswerer(Answerer answerer);

    // The choice made with the buttons so far.
    std::optional<ImportMode> choice() const { return m_choice; }
    // What the dialog shows now, in the encoding last chosen: what the choice writes.
    const ImportPreview& preview() const { return m_preview; }

    QString summary() const;
    // The encodings offered, each with its name as item data; the current one is the file's.
    QComboBox* encodingBox() const { return m_encoding; }
    // Each row: the line, the code, the stored words ("（新的数字）" for a new code), the
    // file's words.
    QTableWidget* writes() const { return m_writes; }
    // Each row: the line and the reason.
    QTableWidget* badLines() const { return m_badLines; }
    QPushButton* overwriteButton() const { return m_overwrite; }
    QPushButton* addNewOnlyButton() const { return m_addNewOnly; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The table columns of writes().
    enum WriteColumn { WriteLine = 0, WriteCode, WriteOld, WriteNew, WriteColumnCount };
    enum BadLineColumn { BadLineNumber = 0, BadLineReason, BadLineColumnCount };

private:
    void present(const ImportPreview& preview);
    void readInEncoding(int index);
    void choose(ImportMode mode);

    Reader m_readInEncoding;
    ImportPreview m_preview;
    QComboBox* m_encoding;
    QLabel* m_summary;
    QTableWidget* m_writes;
    QTableWidget* m_badLines;
    QPushButton* m_overwrite;
    QPushButton* m_addNewOnly;
    QPushButton* m_cancel;
    std::optional<ImportMode> m_choice;
};
