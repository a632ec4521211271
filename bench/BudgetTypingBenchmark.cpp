// A digit typed into the budget field of the plan's page, to the table and the sentences shown
// anew, on the largest settings (every price 2147483647, both scroll kinds, chance 50 %, target
// +14: the most rounds for the chances within the budget), against choosing another target level,
// which shows a table of the same shape without a budget. The goal is one screen frame (16.7 ms)
// for the digit; the target's choice is the baseline a user already waits for.
//
// Each round types a digit and chooses a target in turn, the first one first in even rounds only,
// and gives the freed memory back to the system before each side, so that both pay for the fresh
// pages a real key touches. Medians over the rounds of the wall time and of the process's CPU
// time: the machine may be shared, so take many.
//
// Usage: budget-typing-bench [ROUNDS]   (default 30). Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BudgetEdit.h"
#include "ErrorBox.h"
#include "ExactOdds.h"
#include "ExactOddsDialog.h"
#include "WindowTiming.h"

namespace {

using bench::Median;
using bench::TimedOnFreshMemory;
using bench::Timing;

calc::ExactOddsSettings Largest() {
    calc::ExactOddsSettings settings;
    settings.itemCount = 30;
    settings.chancePercent = 50;
    settings.money = {2147483647, 2147483647, 2147483647, 2147483647, 2147483647};
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ui::Application application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    ui::ExactOddsDialog dialog(calc::ComputeExactOdds(Largest()), nullptr, ",", nullptr);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        std::fputs("budget-typing-bench: the dialog was not shown\n", stderr);
        return 1;
    }
    dialog.pages()->setCurrentWidget(dialog.planPage());
    QComboBox& targets = *dialog.targetLevelBox();
    ui::BudgetEdit& budget = *dialog.budgetEdit();
    const int highest = targets.findData(14);
    const int other = targets.findData(13);
    targets.setCurrentIndex(highest);
    budget.setFocus();
    QCoreApplication::processEvents();

    std::vector<Timing> typed;
    std::vector<Timing> chosen;
    // A budget of 17 digits, the largest that still leaves room for one more, typed and taken
    // back in turn; the target chosen with the budget empty, from +14 to +13 and back.
    const QString digits = QStringLiteral("99999999999999999");
    budget.setText(digits);
    const auto typeDigit = [&] {
        typed.push_back(TimedOnFreshMemory([&] { QTest::keyClick(&budget, Qt::Key_9); }));
        budget.setText(digits);
    };
    const auto chooseTarget = [&] {
        const QString kept = budget.text();
        budget.clear();
        chosen.push_back(TimedOnFreshMemory(
            [&] { targets.setCurrentIndex(targets.currentIndex() == highest ? other : highest); }));
        targets.setCurrentIndex(highest);
        budget.setText(kept);
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            typeDigit();
            chooseTarget();
        } else {
            chooseTarget();
            typeDigit();
        }
    }
    for (auto [figure, label] : {std::pair{&Timing::wallMs, "wall"}, {&Timing::cpuMs, "cpu "}}) {
        std::printf(
            "%s a digit typed %8.2f ms   a target chosen %8.2f ms   (goal: the digit <= "
            "16.7 ms)\n",
            label, Median(typed, figure), Median(chosen, figure));
    }
    return 0;
}
