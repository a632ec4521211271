// The least Qt Widgets window: one label, to its first paint.

#include <QApplication>
#include <QLabel>

#include "FirstPaint.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Расчет заточки"));
    bench::EndAtFirstPaint end(label);
    label.show();
    return QApplication::exec();
}
