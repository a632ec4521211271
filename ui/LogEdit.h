#pragma once

// The log control: a QPlainTextEdit that takes only text from a paste, and gives only text to a
// copy. Qt 6.4's own paste reads mime data that has no text (an empty X clipboard, Ctrl+V or
// Shift+Insert) and crashes. Its own copy, and the X primary selection that Ctrl+A sets, build a
// rich-text fragment of the whole selection: of a long log, tens of milliseconds for a format
// that nobody pastes.

#include <QPlainTextEdit>

namespace ui {

class LogEdit : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace ui
