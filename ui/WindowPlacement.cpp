// TForm1's place: centred on the screen when it is first shown, and once more when a window
// manager frames it afterwards.

#include "Unit1.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "ErrorBox.h"
#include "FormDescription.h"

namespace ui {

namespace {

// The frame the layout was made for stands in where the window system reports none (offscreen,
// X without a window manager).
QMargins DefaultFrame() {
    const form::Margins& frame = form::MainWindow().layoutFrame;
    return {frame.left, frame.top, frame.right, frame.bottom};
}

}  // namespace

QMargins TForm1::ReportedFrame() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

// A frame that comes only after the window was shown has grown it around its old place: the
// window is centred again once, within its frame. Later frames come from what the window manager
// does to the window (maximising takes its borders away, restoring gives them back), and a move
// of ours would take it out of the maximised state.
void TForm1::CentreInItsFrame() {
    const QMargins reported = ReportedFrame();
    if (!placed_ || reported.isNull() || framedByWindowManager_) {
        return;
    }
    framedByWindowManager_ = true;
    PlaceAtScreenCentre();
}

void TForm1::PlaceAtScreenCentre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QMargins frame = ReportedFrame();
    const QSize outer = size().grownBy(frame.isNull() ? DefaultFrame() : frame);
    const form::Point centred = form::CentredOnScreen(
        {area.left(), area.top(), area.width(), area.height()}, {outer.width(), outer.height()});
    const QPoint outerTopLeft(centred.x, centred.y);
    if (frame.isNull()) {
        move(outerTopLeft);
    } else {
        // Placed by its client area: window managers differ in where they put a frame.
        setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ReportErrors([this] {
        if (!placed_) {
            placed_ = true;
            PlaceAtScreenCentre();
            // Where no window manager activates a new window, the item price field would hold
            // the keyboard without knowing it was entered.
            activateWindow();
        }
    });
}

// Qt tells of no new frame. A window manager frames the window, then moves the client into the
// frame and activates it.
void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    ReportErrors([this] { CentreInItsFrame(); });
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        ReportErrors([this] { CentreInItsFrame(); });
    }
}

}  // namespace ui
