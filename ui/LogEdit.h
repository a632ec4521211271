#pragma once

// The log control: a QPlainTextEdit that takes only text from a paste. Qt 6.4's own paste reads
// mime data that has no text (an empty X clipboard, Ctrl+V or Shift+Insert) and crashes.

#include <QPlainTextEdit>

namespace ui {

class LogEdit : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace ui
