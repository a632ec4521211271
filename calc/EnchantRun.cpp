#include "EnchantRun.h"

#include <algorithm>
#include <array>

#include "Experiment.h"
#include "NumberText.h"

namespace calc {

namespace {

std::string Grouped(std::int64_t amount) {
    return GroupThousands(IntText(amount));
}

std::int32_t ItemPrice(RunHost& host) {
    return FieldValue(host.MoneyFieldText(MoneyField::ItemPrice));
}

std::int32_t ItemCount(RunHost& host) {
    return host.CountValue(CountField::ItemCount);
}

}  // namespace

std::string ProgressCaption(std::int32_t experiment, std::int32_t experiments) {
    return "Идет расчет (эксперимент " + IntText(experiment) + " из " + IntText(experiments) + ")";
}

RunTally Run(RunHost& host, RandomSource& random, std::string_view decimalSeparator) {
    host.ClearLog();
    host.AppendLogLine("-------------Старт-------------");
    host.SetLogVisible(false);

    RunTally tally;
    auto& experimentsEndedAt = tally.experimentsEndedAt;
    // Read once: the caption's total and the shares use the number of experiments performed.
    const std::int32_t experiments = std::max(host.CountValue(CountField::Experiments), 0);
    tally.experiments = experiments;
    for (std::int32_t experiment = 1; experiment <= experiments; ++experiment) {
        host.SetProgressCaption(ProgressCaption(experiment, experiments));
        host.ProcessPendingMessages();

        const std::int64_t itemsCost = std::int64_t{ItemPrice(host)} * ItemCount(host);
        const std::int64_t scrollsToPlus3Cost =
            std::int64_t{FieldValue(host.MoneyFieldText(MoneyField::ScrollPrice))} *
            ItemCount(host) * 3;

        ExperimentRecord record;
        record.itemsCost = itemsCost;
        record.scrollsToPlus3Cost = scrollsToPlus3Cost;
        record.result = RunExperiment(host, random, ItemCount(host));
        const ExperimentResult& result = record.result;
        ++experimentsEndedAt[static_cast<std::size_t>(result.level)];
        record.moneyNeeded = itemsCost + scrollsToPlus3Cost + result.scrollsAfterPlus3Cost;

        // The summary names the batch that was bought, as the item count field says now.
        const std::int32_t boughtItems = ItemCount(host);
        host.AppendLogLine("На покупку " + Grouped(boughtItems) + " предмета(ов) по " +
                           Grouped(ItemPrice(host)) + " адден нужно " + Grouped(itemsCost) +
                           " адден");
        host.AppendLogLine("На покупку " + Grouped(std::int64_t{boughtItems} * 3) +
                           " скролов для заточки " + Grouped(boughtItems) +
                           " предметов до уровня +3 нужно " + Grouped(scrollsToPlus3Cost) +
                           " адден");
        host.AppendLogLine("На покупку скролов для заточки предметов после уровня +3 нужно " +
                           Grouped(result.scrollsAfterPlus3Cost) + " адден");
        host.AppendLogLine("Для начала заточки необходимо иметь " + Grouped(record.moneyNeeded) +
                           " адден");
        host.AppendLogLine("От сломанных предметов останеться кристаллов на сумму " +
                           GroupThousands(DecimalText(result.crystalValue)) + " аденн");
        host.AppendLogLine("У нас остался " + IntText(result.itemCount) +
                           " предмет заточенный на +" + IntText(result.level));
        host.AppendLogLine("");
        host.ExperimentEnded(record);
    }

    host.AppendLogLine("-------------Итого-------------");
    for (int level = 4; level <= kMaxLevel; ++level) {
        const std::int32_t counter = experimentsEndedAt[static_cast<std::size_t>(level)];
        host.AppendLogLine(Joined({"+", IntText(level), " : ", IntText(counter), " (",
                                   ShareText(counter, experiments, decimalSeparator), "%)"}));
    }
    host.AppendLogLine("-------------Финиш-------------");
    host.SetLogVisible(true);
    return tally;
}

}  // namespace calc
