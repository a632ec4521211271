#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace ui {

class SpinEditor;

// A spin field: a text field with an up and a down button inside its frame. The value steps by 1
// with the buttons (repeating while one is held) and with the arrow keys, never leaving the
// range that way. The text holds whatever was typed, pasted or deleted; it reads as the number
// it holds, and a number outside the range is brought into it when the field loses the focus.
//
// A field whose editor is not enabled refuses typing, Backspace, paste and cut; Delete still
// removes characters. An enabled editor takes digits, signs and the decimal separator.
class SpinField : public QWidget {
  public:
    SpinField(int minimum, int maximum, int initial, bool editorEnabled, int maxLength,
              QWidget* parent = nullptr);

    // The number the text holds, or the minimum (1 in every field of the window) when the text
    // is empty or not a whole number.
    int Value() const;

    QString text() const;
    void setText(const QString& text);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    QLineEdit* Editor() const;
    QAbstractButton* UpButton() const { return up_; }
    QAbstractButton* DownButton() const { return down_; }

    // From the value read, by steps, kept within the range; the whole text is selected after.
    void StepBy(int steps);
    // A number outside the range becomes the nearest end of the range; other text stays.
    void BringIntoRange();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    const int minimum_;
    const int maximum_;
    SpinEditor* const editor_;
    QAbstractButton* const up_;
    QAbstractButton* const down_;
};

}  // namespace ui
