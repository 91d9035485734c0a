/*
 * Runs wrap_words over a table of texts and column limits and compares the whole result, so one
 * misplaced break fails that row.
 */
#include "engine/ui/wrap_words.h"

#include <gtest/gtest.h>

namespace {

// In the third row "one two" takes 7 of 9 columns and " three" would make 13, so the line breaks
// there.
TEST(WrapWords, BreaksAtSpacesKeepsItsOwnBreaksAndLongWordsWhole) {
    struct Case {
        const char* text;
        std::size_t columns;
        const char* lines;
    } cases[] = {
        {"", 10, ""},
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"one two", 7, "one two"},  // exactly a line
        {"Not kept:\nthe folder /a/very/long/path/Gallery cannot be made", 12,
         "Not kept:\nthe folder\n/a/very/long/path/Gallery\ncannot be\nmade"},
        {"  spaces   between  ", 20, "spaces between"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::wrap_words(c.text, c.columns), c.lines) << c.text;
}

}  // namespace
