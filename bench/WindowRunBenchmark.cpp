// The largest run through the window, from the START click to the filled, visible log, against
// one setPlainText of the same text into the same log: the first should cost at most 1.5 times
// the second. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "ErrorDisplay.h"
#include "SpinField.h"
#include "Unit1.h"

namespace {

// Steps the field with the arrow keys, as a user would.
void StepTo(ui::TForm1& form, ui::SpinField& field, int value) {
    field.setFocus();
    while (field.Value() != value) {
        QTest::keyClick(form.focusWidget(), field.Value() < value ? Qt::Key_Up : Qt::Key_Down);
    }
}

// 1000 experiments of 30 items that all reach +14: 18,000 lines.
void ShowWindowForLargestRun(ui::TForm1& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::abort();
    }
    StepTo(form, *form.SpinEdit4, 30);
    StepTo(form, *form.SpinEdit2, 100);
    StepTo(form, *form.SpinEdit3, 1000);
    form.Button1->setFocus();
}

void WindowRun(benchmark::State& state) {
    ui::TForm1 form;
    ShowWindowForLargestRun(form);
    for (auto _ : state) {
        form.Button1->click();
        state.PauseTiming();
        QCoreApplication::processEvents();  // paint the log outside the measurement
        state.ResumeTiming();
    }
    state.counters["lines"] = form.Memo1->blockCount();
}
BENCHMARK(WindowRun)->Unit(benchmark::kMillisecond);

void SetPlainTextOfSameLog(benchmark::State& state) {
    ui::TForm1 form;
    ShowWindowForLargestRun(form);
    form.Button1->click();
    const QString log = form.Memo1->toPlainText();
    for (auto _ : state) {
        form.Memo1->setPlainText(log);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = form.Memo1->blockCount();
}
BENCHMARK(SetPlainTextOfSameLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ui::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
