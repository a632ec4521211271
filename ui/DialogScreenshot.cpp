// Saves pictures of the exact-odds dialog for the README, after a run of 1000 experiments: item
// price 50'000, scroll price 1'500, blessed price 7'000, 12 crystals at 300, the rest at the
// window's defaults. The first page, then "План" at +10 with a budget of 2'000'000 typed:
//   dialog-screenshot ODDS.png PLAN.png
// Run it on an X display (tests/ui/with-openbox.sh), as the window is on a desktop.

#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "BudgetEdit.h"
#include "ErrorBox.h"
#include "ExactOddsDialog.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: dialog-screenshot ODDS.png PLAN.png\n", stderr);
        return 2;
    }
    application.setApplicationDisplayName(ui::ApplicationTitle());
    ui::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fputs("dialog-screenshot: the window was not shown\n", stderr);
        return 1;
    }
    form.MaskEdit1->setText(QStringLiteral("000'000'050'000"));
    form.MaskEdit3->setText(QStringLiteral("000'000'001'500"));
    form.MaskEdit4->setText(QStringLiteral("000'000'007'000"));
    form.MaskEdit5->setText(QStringLiteral("000'000'000'012"));
    form.MaskEdit6->setText(QStringLiteral("000'000'000'300"));
    form.SpinEdit3->setText(QStringLiteral("1000"));
    form.Button1->click();
    QTest::keyClick(&form, Qt::Key_F2);
    const QList<ui::ExactOddsDialog*> dialogs = form.findChildren<ui::ExactOddsDialog*>();
    if (dialogs.size() != 1 || !QTest::qWaitForWindowExposed(dialogs.front())) {
        std::fputs("dialog-screenshot: the dialog did not open\n", stderr);
        return 1;
    }
    ui::ExactOddsDialog& dialog = *dialogs.front();
    QTest::qWait(200);
    for (int page = 0; page < 2; ++page) {
        dialog.pages()->setCurrentIndex(page);
        if (page == 1) {
            dialog.budgetEdit()->setFocus();
            QTest::keyClicks(dialog.budgetEdit(), QStringLiteral("2'000'000"));
        }
        QTest::qWait(100);
        const QString& file = arguments.at(1 + page);
        if (!dialog.grab().save(file)) {
            std::fprintf(stderr, "dialog-screenshot: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
