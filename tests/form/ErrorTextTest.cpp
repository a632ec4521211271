// The error box's text: a full stop after a last character whose code is above the full stop's.

#include <gtest/gtest.h>

#include "ErrorText.h"

namespace {

TEST(ErrorText, FullStopFollowsALastCharacterAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"error 5", "error 5."},
        {"a/", "a/."},  // just above
        {"a-", "a-"},   // just below
        {"Stop!", "Stop!"},
        {"a (b)", "a (b)"},
        {"Ошибка", "Ошибка."},
        {"", ""},
        {"'002147483648' is not a valid integer value",
         "'002147483648' is not a valid integer value."},
    };
    for (const auto& [message, boxText] : cases) {
        EXPECT_EQ(form::ErrorBoxText(message), boxText) << message;
    }
}

}  // namespace
