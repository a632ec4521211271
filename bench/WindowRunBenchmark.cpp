// What a user waits for in the window, on the largest log (1000 experiments of 30 items that all
// reach +14: 18,000 lines), each against the least Qt can do for the same result:
//
// - START to the filled, visible log, against one setPlainText of the same text into the log of
//   another window (goal: at most 1.2 times);
// - the same for the first START after start-up, each side in a window made for the round (goal:
//   at most 1.3 times);
// - Ctrl+C of the whole log after Ctrl+A, against selectedText() of it (goal: at most 2 times).
//
// Each round measures the two sides in turn, the first one first in even rounds only, and gives
// the freed memory back to the system before each side, so that both pay for the fresh pages a
// real click touches. Medians over the rounds of the wall time and of the process's CPU time
// (page faults included): the machine may be shared, so take many.
//
// Usage: window-run-bench [ROUNDS]   (default 30). Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include <malloc.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ErrorBox.h"
#include "SpinEdit.h"
#include "Unit1.h"
#include "WindowTiming.h"

namespace {

using bench::Median;
using bench::TimedOnFreshMemory;
using bench::Timing;

// Steps the field with the arrow keys, as a user would.
void StepTo(ui::TForm1& form, ui::SpinEdit& field, int value) {
    field.setFocus();
    while (field.Value() != value) {
        QTest::keyClick(form.focusWidget(), field.Value() < value ? Qt::Key_Up : Qt::Key_Down);
    }
}

std::unique_ptr<ui::TForm1> WindowForLargestRun() {
    auto form = std::make_unique<ui::TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        std::abort();
    }
    StepTo(*form, *form->SpinEdit4, 30);
    StepTo(*form, *form->SpinEdit2, 100);
    StepTo(*form, *form->SpinEdit3, 1000);
    form->Button1->setFocus();
    QCoreApplication::processEvents();
    return form;
}

struct Comparison {
    const char* name;
    const char* baseline;
    double goal;
    std::vector<Timing> measured;
    std::vector<Timing> baselineMeasured;

    void Report() const {
        for (auto [figure, label] :
             {std::pair{&Timing::wallMs, "wall"}, {&Timing::cpuMs, "cpu "}}) {
            const double ratio = Median(measured, figure) / Median(baselineMeasured, figure);
            std::printf("%s %-12s %8.2f ms   %-19s %8.2f ms   ratio %.2f (goal <= %.1f)\n", label,
                        name, Median(measured, figure), baseline, Median(baselineMeasured, figure),
                        ratio, goal);
        }
    }
};

// Both sides of a round, in the order of the round.
void InTurn(int round, const std::function<void()>& first, const std::function<void()>& second) {
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

// glibc raises the size from which it maps a block of its own, and the free memory it keeps, as
// mapped blocks are freed, so where a side's large buffers came from would depend on what ran
// before it. Both are fixed for both sides, as a window's process has them: at glibc's first
// values for the first click after start-up, at the most glibc raises them to after a few runs.
// malloc_trim before each side still gives it fresh pages.
void AllocatorAsAtStartUp() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

void AllocatorAsAfterRuns() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
    AllocatorAsAfterRuns();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ui::Application application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    auto runWindow = WindowForLargestRun();
    auto textWindow = WindowForLargestRun();
    runWindow->Button1->click();
    QCoreApplication::processEvents();
    const QString log = runWindow->Memo1->toPlainText();
    textWindow->Memo1->setPlainText(log);

    Comparison click{"START", "setPlainText", 1.2, {}, {}};
    Comparison firstClick{"first START", "first setPlainText", 1.3, {}, {}};
    Comparison copy{"Ctrl+C", "selectedText()", 2.0, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        InTurn(
            round,
            [&] {
                click.measured.push_back(TimedOnFreshMemory([&] { runWindow->Button1->click(); }));
            },
            [&] {
                const QString text(log.constData(), log.size());  // a copy of its own
                click.baselineMeasured.push_back(
                    TimedOnFreshMemory([&] { textWindow->Memo1->setPlainText(text); }));
            });

        auto freshRunWindow = WindowForLargestRun();
        auto freshTextWindow = WindowForLargestRun();
        AllocatorAsAtStartUp();
        InTurn(
            round,
            [&] {
                firstClick.measured.push_back(
                    TimedOnFreshMemory([&] { freshRunWindow->Button1->click(); }));
            },
            [&] {
                const QString text(log.constData(), log.size());
                firstClick.baselineMeasured.push_back(
                    TimedOnFreshMemory([&] { freshTextWindow->Memo1->setPlainText(text); }));
            });
        AllocatorAsAfterRuns();

        QPlainTextEdit& memo = *runWindow->Memo1;
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
        InTurn(
            round,
            [&] {
                copy.measured.push_back(TimedOnFreshMemory(
                    [&] { QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier); }));
            },
            [&] {
                copy.baselineMeasured.push_back(TimedOnFreshMemory([&] {
                    const QString selected = memo.textCursor().selectedText();
                    if (selected.size() != log.size()) {
                        std::abort();
                    }
                }));
            });
        QGuiApplication::clipboard()->clear();
        runWindow->Button1->setFocus();
    }
    std::printf("%d rounds, medians\n", rounds);
    click.Report();
    firstClick.Report();
    copy.Report();
    return 0;
}
