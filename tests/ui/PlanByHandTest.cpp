// The plan's answers reached as a user reaches them on X, with real key and mouse events
// (xdotool): a click on the window's link opens the exact odds, a click turns to "План", and a
// budget typed there, grouped as a player types it, brings the plan within it; emptied, the field
// leaves no budget. Runs on a display of its own (with-openbox.sh).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <optional>

#include "BudgetEdit.h"
#include "ErrorBox.h"
#include "ExactOddsContents.h"
#include "ExactOddsDialog.h"
#include "MoneyEdit.h"
#include "TargetPlan.h"
#include "Unit1.h"
#include "WindowFixture.h"

namespace {

constexpr int kWaitMs = 10'000;

void Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit &&
                 process.exitCode() == 0,
             qPrintable(QStringLiteral("xdotool ") + arguments.join(u' ')));
}

void ClickAt(const QPoint& global) {
    Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

ui::ExactOddsDialog* ShownDialog(const ui::TForm1& form) {
    for (ui::ExactOddsDialog* dialog : form.findChildren<ui::ExactOddsDialog*>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace

class PlanByHandTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init() {
        CatchErrors();
        ui::TForm1& form = NewForm();
        form.MaskEdit1->setText(QStringLiteral("000'000'050'000"));
        form.MaskEdit3->setText(QStringLiteral("000'000'001'500"));
        QVERIFY(ShowForm(kWaitMs));
    }

    void cleanup() {
        CloseForm();
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    void theLinkOpensThePlanAndABudgetTypedShowsItsChances() {
        QLabel& link = *form_->Label13;
        ClickAt(link.mapToGlobal(link.rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(ShownDialog(*form_) != nullptr, kWaitMs);
        ui::ExactOddsDialog& dialog = *ShownDialog(*form_);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, kWaitMs));

        QTabBar& tabs = *dialog.pages()->tabBar();
        ClickAt(tabs.mapToGlobal(tabs.tabRect(1).center()));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.pages()->currentWidget(), dialog.planPage(), kWaitMs);
        QLineEdit& budget = *dialog.budgetEdit();
        ClickAt(budget.mapToGlobal(budget.rect().center()));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &budget, kWaitMs);

        Xdotool({QStringLiteral("type"), QStringLiteral("1'000 000")});
        QTRY_COMPARE_WITH_TIMEOUT(budget.text(), QStringLiteral("1000000"), kWaitMs);
        // The plan of the window's settings, as form/ makes it, within the budget typed.
        calc::PlanSettings settings;
        settings.money.itemPrice = 50'000;
        settings.money.scrollPrice = 1'500;
        const form::PlanContents plan = form::MakePlanContents(
            calc::ComputePlan(settings), QLocale::system().decimalPoint().toStdString());
        const form::PlanTargetContents within = form::PlanTargetWithin(plan, 10, 1'000'000);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.budgetChoiceLabel()->text(),
                                  QString::fromStdString(within.budgetChoice), kWaitMs);
        QVERIFY(dialog.budgetChoiceLabel()->isVisible());
        const QTableWidget& table = *dialog.planTable();
        for (int row = 0; row < table.rowCount(); ++row) {
            QCOMPARE(table.item(row, 3)->text(),
                     QString::fromStdString(within.choices.rows[static_cast<std::size_t>(row)][3]));
        }
        // A letter is refused; the field emptied leaves no budget.
        Xdotool({QStringLiteral("type"), QStringLiteral("x")});
        QTest::qWait(100);
        QCOMPARE(budget.text(), QStringLiteral("1000000"));
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        QTRY_COMPARE_WITH_TIMEOUT(budget.text(), QString(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.budgetChoiceLabel()->isHidden(), kWaitMs);
        QCOMPARE(table.item(0, 3)->text(), QString());
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    PlanByHandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlanByHandTest.moc"
