// The Windows runner as a Windows program starts it: with arguments in UTF-16 that no UTF-8
// text can hold (a lone surrogate), with the characters Windows' own classes decided otherwise
// than Unicode, and with an output that cannot be written. It refuses, escapes, takes and names
// the failure as the Linux runner does the same bytes and the same failure.
//   runner-win32-tests ENCHANT_RUN_EXE

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring runnerPath;

// Where the runner's standard output goes.
enum class Output {
    Pipe,          // read to the end
    PipeReadOnce,  // the first bytes read, then the read end closed
    DiskFull,      // Wine's Z:\dev\full: every write fails as on a full disk
    None,          // started without one
};

struct Outcome {
    DWORD status = 0;
    std::string out;
    std::string err;
};

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return text;
}

// Each argument quoted; none of them holds a quote or a backslash.
Outcome RunRunner(const std::vector<std::wstring>& arguments, Output output = Output::Pipe) {
    EXPECT_FALSE(runnerPath.empty()) << "usage: runner-win32-tests ENCHANT_RUN_EXE";
    std::wstring commandLine = L"\"" + runnerPath + L"\"";
    for (const std::wstring& argument : arguments) {
        commandLine += L" \"" + argument + L"\"";
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE outRead = nullptr;
    HANDLE outWrite = nullptr;
    HANDLE errRead = nullptr;
    HANDLE errWrite = nullptr;
    EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inherited, 1 << 16));
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    if (output == Output::Pipe || output == Output::PipeReadOnce) {
        EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherited, 1 << 16));
        SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    } else if (output == Output::DiskFull) {
        outWrite = CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(outWrite, INVALID_HANDLE_VALUE) << "Wine's Z: drive holds /dev/full";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    Outcome outcome;
    const BOOL started = CreateProcessW(runnerPath.c_str(), commandLine.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &process);
    if (outWrite != nullptr && outWrite != INVALID_HANDLE_VALUE) {
        CloseHandle(outWrite);
    }
    CloseHandle(errWrite);
    EXPECT_TRUE(started);
    if (started) {
        if (output == Output::PipeReadOnce) {
            char first[16];
            DWORD read = 0;
            ReadFile(outRead, first, sizeof first, &read, nullptr);
            outcome.out.assign(first, read);
            CloseHandle(outRead);
            outRead = nullptr;
        } else if (output == Output::Pipe) {
            outcome.out = ReadAll(outRead);
        }
        outcome.err = ReadAll(errRead);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &outcome.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    if (outRead != nullptr) {
        CloseHandle(outRead);
    }
    CloseHandle(errRead);
    return outcome;
}

const std::string kSeparatorMessage =
    "enchant-run: --decimal-separator takes one character that is not a digit, a letter, a dash, a "
    "sign, the grouping mark ', white space or a control character\n";

TEST(WindowsRunnerArguments, RefusesAndEscapesALoneSurrogateAsLinuxTheSameBytes) {
    const std::wstring high(1, wchar_t{0xD800});
    const std::wstring low(1, wchar_t{0xDC00});
    struct Case {
        std::vector<std::wstring> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{L"--decimal-separator", high}, kSeparatorMessage},
        {{L"--decimal-separator=" + low}, kSeparatorMessage},
        {{L"--" + high + L"x"}, "enchant-run: unknown option '--\\xed\\xa0\\x80x' (see --help)\n"},
        {{L"--items", L"5", low},
         "enchant-run: unexpected argument '\\xed\\xb0\\x80' (see --help)\n"},
    };
    for (const auto& [arguments, err] : cases) {
        const Outcome outcome = RunRunner(arguments);
        EXPECT_EQ(outcome.status, 2u) << err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, err);
    }
}

TEST(WindowsRunnerArguments, DecidesSeparatorsByUnicodesClasses) {
    struct Case {
        std::wstring separator;
        DWORD status;
    };
    const Case cases[] = {
        {L"\xFF0C", 0},        // fullwidth comma, which Windows counts as no punctuation
        {L"\x2E5D", 2},        // oblique hyphen, a dash
        {L"\xD83D\xDE00", 0},  // an emoji, beyond the Basic Multilingual Plane
        {L"\x066B", 0},        // the Arabic decimal separator
        {L"\x2212", 2},        // minus sign
        {L"\xFFFD", 0},        // the replacement character, a symbol
    };
    for (const auto& [separator, status] : cases) {
        const Outcome outcome = RunRunner({L"--decimal-separator", separator, L"--version"});
        EXPECT_EQ(outcome.status, status) << outcome.err;
        EXPECT_EQ(outcome.err, status == 0 ? "" : kSeparatorMessage);
    }
}

// The reasons Linux gives: the C library's _write named a closed pipe "Invalid argument" and a
// write cut short by a full disk by whatever call had failed before it.
TEST(WindowsRunnerOutput, NamesAWriteFailureAsLinuxDoes) {
    const std::vector<std::wstring> largestLog{L"--items",       L"30",   L"--chance", L"100",
                                               L"--experiments", L"1000", L"--seed",   L"1"};
    struct Case {
        std::vector<std::wstring> arguments;
        Output output;
        std::string err;
    };
    const Case cases[] = {
        {largestLog, Output::PipeReadOnce, "enchant-run: cannot write the log: Broken pipe\n"},
        {largestLog, Output::DiskFull,
         "enchant-run: cannot write the log: No space left on device\n"},
        {{L"--exact", L"--format", L"json"},
         Output::DiskFull,
         "enchant-run: cannot write the JSON document: No space left on device\n"},
        {{L"--plan"}, Output::None, "enchant-run: cannot write the plan: Bad file descriptor\n"},
        {{L"--version"},
         Output::None,
         "enchant-run: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const auto& [arguments, output, err] : cases) {
        const Outcome outcome = RunRunner(arguments, output);
        EXPECT_EQ(outcome.status, 3u) << err;
        EXPECT_EQ(outcome.err, err);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no runner.
    if (argc > 1) {
        runnerPath = argv[1];
    }
    return RUN_ALL_TESTS();
}
