// enchant-run: one START of the calculator without its window. The settings come from the
// command line; the log goes to standard output line by line as the run appends it.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "BufferedOutput.h"
#include "CommandLine.h"
#include "EnchantRun.h"
#include "NumberText.h"
#include "RandomSource.h"
#include "RunHost.h"

namespace {

class CommandLineHost : public calc::RunHost {
  public:
    CommandLineHost(const runner::Settings& settings, runner::BufferedOutput& log)
        : settings_(settings), log_(log) {}

    std::string MoneyFieldText(calc::MoneyField field) override {
        switch (field) {
            case calc::MoneyField::ItemPrice:
                return settings_.itemPrice;
            case calc::MoneyField::ScrollPrice:
                return settings_.scrollPrice;
            case calc::MoneyField::BlessedScrollPrice:
                return settings_.blessedPrice;
            case calc::MoneyField::CrystalsPerItem:
                return settings_.crystals;
            case calc::MoneyField::CrystalPrice:
                return settings_.crystalPrice;
        }
        return {};
    }
    std::int32_t CountValue(calc::CountField field) override {
        switch (field) {
            case calc::CountField::ItemCount:
                return settings_.items;
            case calc::CountField::ChancePercent:
                return settings_.chance;
            case calc::CountField::Experiments:
                return settings_.experiments;
            case calc::CountField::KeepCount:
                return 1;
        }
        return 1;
    }
    bool BlessedAfterPlus3() override { return settings_.blessed; }
    void ClearLog() override {
        // The run clears its log before the first line; a written line cannot be taken back.
        if (linesWritten_) {
            throw std::logic_error("the log was cleared after it was written");
        }
    }
    void AppendLogLine(std::string line) override {
        log_.WriteLine(line);
        linesWritten_ = true;
    }
    void SetLogVisible(bool) override {}
    void SetProgressCaption(std::string) override {}
    void ProcessPendingMessages() override {}

  private:
    const runner::Settings& settings_;
    runner::BufferedOutput& log_;
    bool linesWritten_ = false;
};

std::string LocaleDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "");
    std::string separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

// A closed standard descriptor would be taken by the next file opened, and the log written
// into it. Held open on /dev/null for the other direction, it fails every write instead.
void HoldClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held != -1 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

// Written without allocating, so that it works when memory has run out.
void WriteErrorLine(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        while (!part.empty()) {
            const ssize_t written = write(STDERR_FILENO, part.data(), part.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;
            }
            part.remove_prefix(static_cast<std::size_t>(written));
        }
    }
}

void ReportFailure(std::string_view message) {
    WriteErrorLine({"enchant-run: ", message, "\n"});
}

int RunOnce(int argc, char** argv) {
    const runner::CommandLine commandLine = runner::ParseCommandLine(argc, argv);
    if (commandLine.action == runner::CommandLine::Action::ShowText) {
        runner::BufferedOutput output(STDOUT_FILENO, "to standard output");
        output.Write(commandLine.text);
        output.Close();
        return runner::kDone;
    }
    runner::BufferedOutput output(STDOUT_FILENO, "the log");
    const runner::Settings& settings = commandLine.settings;
    CommandLineHost host(settings, output);
    calc::SeededRandom random(settings.seed ? *settings.seed : calc::ClockSeed());
    const std::string decimalSeparator =
        settings.decimalSeparator ? *settings.decimalSeparator : LocaleDecimalSeparator();
    try {
        calc::Run(host, random, decimalSeparator);
    } catch (const calc::ConversionError& error) {
        // The lines before the failure are part of what the user is shown.
        output.Close();
        // The message as the run raised it, without the runner's name, as scripts read it.
        WriteErrorLine({error.what(), "\n"});
        return runner::kConversionFailed;
    }
    output.Close();
    return runner::kDone;
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    try {
        return RunOnce(argc, argv);
    } catch (const runner::UsageError& error) {
        ReportFailure(error.what());
        return runner::kMalformedCommandLine;
    } catch (const runner::WriteError& error) {
        ReportFailure(error.what());
        return runner::kOutputFailed;
    } catch (const std::bad_alloc&) {
        ReportFailure("not enough memory");
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    } catch (...) {
        ReportFailure("unexpected failure");
    }
    return runner::kOtherFailure;
}
