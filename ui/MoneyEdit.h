#pragma once

#include <QLineEdit>
#include <QString>
#include <string>

#include "MoneyFieldModel.h"

namespace ui {

// A money field over form::MoneyFieldModel, which holds its editing rules: this class turns
// keys, the clipboard and focus changes into the model's operations and shows its replies.
//
// A field that was edited and still has an unfilled position keeps the focus: Tab, Enter, and a
// press on any other control that would take the focus raise the mask error instead. Such a
// press is vetted before it is delivered, so the pressed button or spin arrow never sees it.
class MoneyEdit : public QLineEdit {
  public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    // The text the run reads: fifteen characters, apostrophes in their places, a space for an
    // unfilled position.
    std::string FieldText() const;

    // Edited since the field was entered and still with an unfilled position.
    bool MustKeepFocus() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TypeCharacter(QChar character);
    void Paste(const QString& pasted);
    void Cut();
    void Delete();
    void Backspace();
    void AbandonChanges();
    void RejectInput();
    void KeepMaskForm(const QString& newText);
    // Tells the model where the user left the caret and selection.
    void ReadSelection();
    void Show(const form::FieldReply& reply);

    // Shows the mask error and keeps the focus here when the field must not be left; returns
    // whether it may be left.
    bool MayLeave();
    void KeepFocus(const form::FieldReply& maskError);
    void ValidateEdit() const;

    bool VetMouseEvent(QObject* watched, QEvent* event);
    bool BelongsToMyWindow(QObject* object) const;

    form::MoneyFieldModel model_;
    // A refused press: the rest of its gesture (moves, release, context menu) is swallowed.
    bool swallowingGesture_ = false;
    // The focus was taken by a press already on its way to its widget; that press is dropped.
    bool dropPressInFlight_ = false;
};

}  // namespace ui
