// char-class-table OUTPUT: writes the tables of CharClassTable.h for every code point, as the
// Linux runner decides them with ICU (CharClassRules.h), into the C++ file OUTPUT. A tool of the
// build machine, linked with its ICU.

#include <unicode/uchar.h>
#include <unicode/uvernum.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CharClassRules.h"

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

template <typename Predicate>
void WriteRanges(std::ofstream& out, const char* name, Predicate predicate) {
    out << "inline constexpr CodePointRange " << name << "[] = {\n";
    char buffer[64];
    for (char32_t c = 0; c <= kLastCodePoint; ++c) {
        if (!predicate(c)) {
            continue;
        }
        const char32_t first = c;
        while (c < kLastCodePoint && predicate(c + 1)) {
            ++c;
        }
        std::snprintf(buffer, sizeof buffer, "    {0x%04X, 0x%04X},\n",
                      static_cast<unsigned>(first), static_cast<unsigned>(c));
        out << buffer;
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: char-class-table OUTPUT\n");
        return 2;
    }
    const runner::IcuFunctions icu{&u_charType, &u_hasBinaryProperty, &u_charName};
    std::ofstream out(argv[1]);
    UVersionInfo unicode{};
    u_getUnicodeVersion(unicode);
    out << "// Made by char-class-table from ICU " U_ICU_VERSION " (Unicode " << int{unicode[0]}
        << "." << int{unicode[1]} << "): do not edit.\n\n";
    WriteRanges(out, "kHiddenOnTerminal",
                [&](char32_t c) { return runner::IcuHiddenOnTerminal(icu, c); });
    WriteRanges(out, "kPunctuationOrSymbol",
                [&](char32_t c) { return runner::IcuPunctuationOrSymbol(icu, c); });
    WriteRanges(out, "kReadsAsSignOrGrouping",
                [&](char32_t c) { return runner::IcuReadsAsSignOrGrouping(icu, c); });
    out.close();
    if (!out) {
        std::fprintf(stderr, "char-class-table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
