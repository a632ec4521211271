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

#include <malloc.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "BudgetEdit.h"
#include "ErrorBox.h"
#include "ExactOdds.h"
#include "ExactOddsDialog.h"

namespace {

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The call's times, started on fresh memory; what it leaves to paint is painted after.
Timing TimedOnFreshMemory(const std::function<void()>& call) {
    malloc_trim(0);
    const double cpuStart = CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    const double cpu = CpuMilliseconds() - cpuStart;
    QCoreApplication::processEvents();
    return {elapsed.count(), cpu};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Median(const std::vector<Timing>& timings, double Timing::*figure) {
    std::vector<double> values;
    for (const Timing& timing : timings) {
        values.push_back(timing.*figure);
    }
    return Median(values);
}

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
