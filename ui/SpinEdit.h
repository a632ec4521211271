#pragma once

#include <QString>
#include <QWidget>

#include "SpinFieldModel.h"

class QAbstractButton;
class QLineEdit;

namespace ui {

class SpinEditor;

// A spin field over form::SpinFieldModel, which holds its rules: a text field with an up and a
// down button inside its frame, the buttons repeating while one is held. Keys, the buttons and
// focus changes become the model's operations; the line edit makes the edits the model takes.
class SpinEdit : public QWidget {
  public:
    SpinEdit(int minimum, int maximum, int initial, bool editorEnabled, int maxLength,
             QWidget* parent = nullptr);

    // The number the text holds, or the minimum (1 in every field of the window) when the text
    // is empty or not a whole number.
    int Value() const;

    QString text() const;
    void setText(const QString& text);
    int Minimum() const { return model_.Minimum(); }
    int Maximum() const { return model_.Maximum(); }

    QLineEdit* Editor() const;
    QAbstractButton* UpButton() const { return up_; }
    QAbstractButton* DownButton() const { return down_; }

    // From the value read, by steps, kept within the range; the whole text is selected after.
    void StepBy(int steps);
    // A number outside the range becomes the nearest end of the range; other text stays.
    void BringIntoRange();

    // Names the field and its step buttons for assistive technology.
    void SetAccessibleLabel(const QString& label);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class SpinEditor;
    void Show(const form::FieldReply& reply);

    form::SpinFieldModel model_;
    SpinEditor* const editor_;
    QAbstractButton* const up_;
    QAbstractButton* const down_;
};

}  // namespace ui
