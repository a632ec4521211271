#pragma once

#include <QLabel>
#include <functional>

namespace ui {

// A label that reads as a link and does something when clicked with the left button: underlined,
// in the palette's link colour, with the pointing hand over it. It takes no focus.
class LinkLabel : public QLabel {
  public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<void()> onClick_;
    bool pressed_ = false;
};

}  // namespace ui
