#include "EnchantRun.h"

#include <algorithm>

#include "LogLine.h"
#include "NumberText.h"

namespace calc {

namespace {

LogLine& BuildCaption(LogLine& caption, std::int32_t experiment, std::int32_t experiments) {
    return caption.Start("Идет расчет (эксперимент ")
        .Int(experiment)
        .Text(" из ")
        .Int(experiments)
        .Text(")");
}

template <typename Random>
RunTally RunWith(RunHost& host, Random& random, std::string_view decimalSeparator) {
    host.ClearLog();
    host.AppendLogLine("-------------Старт-------------");
    host.SetLogVisible(false);

    RunTally tally;
    auto& experimentsEndedAt = tally.experimentsEndedAt;
    // Read once: the caption's total and the shares use the number of experiments performed.
    const std::int32_t experiments = std::max(host.CountValue(CountField::Experiments), 0);
    tally.experiments = experiments;
    const bool recordSigns = host.WantsRoundSigns();
    LogLine caption;
    LogLine line;
    for (std::int32_t experiment = 1; experiment <= experiments; ++experiment) {
        BuildCaption(caption, experiment, experiments);
        host.SetProgressCaption(caption.View());
        host.ProcessPendingMessages();

        ExperimentSettings settings(host);
        // The summary names the batch that was bought, as the item count field says now.
        const std::int32_t boughtItems = settings.itemCount;
        ExperimentRecord record;
        record.itemsCost = std::int64_t{settings.Money(MoneyField::ItemPrice)} * boughtItems;
        record.scrollsToPlus3Cost =
            std::int64_t{settings.Money(MoneyField::ScrollPrice)} * boughtItems * 3;
        record.result = RunExperiment(settings, random, boughtItems, line, recordSigns);
        const ExperimentResult& result = record.result;
        ++experimentsEndedAt[static_cast<std::size_t>(result.level)];
        record.moneyNeeded =
            record.itemsCost + record.scrollsToPlus3Cost + result.scrollsAfterPlus3Cost;

        host.AppendLogLine(line.Start("На покупку ")
                               .Grouped(boughtItems)
                               .Text(" предмета(ов) по ")
                               .Grouped(settings.Money(MoneyField::ItemPrice))
                               .Text(" адден нужно ")
                               .Grouped(record.itemsCost)
                               .Text(" адден")
                               .View());
        host.AppendLogLine(line.Start("На покупку ")
                               .Grouped(std::int64_t{boughtItems} * 3)
                               .Text(" скролов для заточки ")
                               .Grouped(boughtItems)
                               .Text(" предметов до уровня +3 нужно ")
                               .Grouped(record.scrollsToPlus3Cost)
                               .Text(" адден")
                               .View());
        host.AppendLogLine(
            line.Start("На покупку скролов для заточки предметов после уровня +3 нужно ")
                .Grouped(result.scrollsAfterPlus3Cost)
                .Text(" адден")
                .View());
        host.AppendLogLine(line.Start("Для начала заточки необходимо иметь ")
                               .Grouped(record.moneyNeeded)
                               .Text(" адден")
                               .View());
        host.AppendLogLine(line.Start("От сломанных предметов останеться кристаллов на сумму ")
                               .Grouped(result.crystalValue)
                               .Text(" аденн")
                               .View());
        host.AppendLogLine(line.Start("У нас остался ")
                               .Int(result.itemCount)
                               .Text(" предмет заточенный на +")
                               .Int(result.level)
                               .View());
        host.AppendLogLine("");
        host.ExperimentEnded(record);
    }

    host.AppendLogLine("-------------Итого-------------");
    for (int level = 4; level <= kMaxLevel; ++level) {
        const std::int32_t counter = experimentsEndedAt[static_cast<std::size_t>(level)];
        host.AppendLogLine(line.Start("+")
                               .Int(level)
                               .Text(" : ")
                               .Int(counter)
                               .Text(" (")
                               .Text(ShareText(counter, experiments, decimalSeparator))
                               .Text("%)")
                               .View());
    }
    host.AppendLogLine("-------------Финиш-------------");
    host.SetLogVisible(true);
    return tally;
}

}  // namespace

std::string ProgressCaption(std::int32_t experiment, std::int32_t experiments) {
    LogLine caption;
    return std::string(BuildCaption(caption, experiment, experiments).View());
}

RunTally Run(RunHost& host, SeededRandom& random, std::string_view decimalSeparator) {
    return RunWith(host, random, decimalSeparator);
}

RunTally Run(RunHost& host, RandomSource& random, std::string_view decimalSeparator) {
    // The windows' flow hands its seeded source over as a RandomSource; it still draws inline.
    if (auto* const seeded = dynamic_cast<SeededRandom*>(&random)) {
        return RunWith(host, *seeded, decimalSeparator);
    }
    return RunWith(host, random, decimalSeparator);
}

}  // namespace calc
