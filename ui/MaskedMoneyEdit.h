#pragma once

#include <QLineEdit>
#include <QString>
#include <stdexcept>
#include <string>

namespace ui {

// Raised when a money field that was edited and still has an unfilled position is asked to give
// up the focus.
class MaskError : public std::runtime_error {
  public:
    MaskError();
};

// A money field: twelve digit positions in four groups, "000'000'000'000", with fixed
// apostrophes and "_" in an unfilled position. Typing overwrites positions, deleting blanks them;
// the text always keeps the fifteen characters of the mask.
//
// A field that was edited and still has an unfilled position keeps the focus: Tab, Enter, and a
// press on any other control that would take the focus raise the mask error instead. Such a
// press is vetted before it is delivered, so the pressed button or spin arrow never sees it.
class MaskedMoneyEdit : public QLineEdit {
  public:
    explicit MaskedMoneyEdit(QWidget* parent = nullptr);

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
    void DeleteForward();
    void DeleteBackward();
    void AbandonChanges();
    void RejectInput();
    void Edit(const QString& newText, int caret);
    QString TextWithSelectionBlanked() const;
    void KeepMaskForm();

    // Shows the mask error and keeps the focus here when the field must not be left; returns
    // whether it may be left.
    bool MayLeave();
    void ValidateEdit() const;
    void SelectFirstUnfilled();

    bool VetMouseEvent(QObject* watched, QEvent* event);
    bool BelongsToMyWindow(QObject* object) const;

    QString textBeforeEditing_;
    bool entered_ = false;
    bool edited_ = false;
    // A refused press: the rest of its gesture (moves, release, context menu) is swallowed.
    bool swallowingGesture_ = false;
    // The focus was taken by a press already on its way to its widget; that press is dropped.
    bool dropPressInFlight_ = false;
};

}  // namespace ui
