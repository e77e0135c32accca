/*
 * Checks the calendar arithmetic and the text forms of dates: the dashed form with an optional
 * time, and the slashed month/day/year form. Tables of fixed cases pin exact answers at the edges,
 * such as leap days and out-of-range fields, while round trips check that a conversion and its
 * inverse agree. The last test feeds both parsers generated text and writes back what they accept.
 */
#include "platform/device/DateTime.h"
#include "platform/device/ShortDate.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine;

// The result is signed: a clock set back from 5 January 2027 to 29 December 2026 gives -7.
TEST(DateTime, DaysBetweenCalendarDates) {
    struct Case {
        Date from, to;
        int days;
        const char* name;
    };
    const Case cases[] = {
        {{2027, 1, 5}, {2027, 1, 5}, 0, "same day"},
        {{2027, 1, 5}, {2027, 1, 6}, 1, "next day"},
        {{2026, 12, 31}, {2027, 1, 1}, 1, "across new year"},
        {{2028, 2, 28}, {2028, 3, 1}, 2, "leap February"},
        {{2027, 2, 28}, {2027, 3, 1}, 1, "common February"},
        {{2100, 2, 28}, {2100, 3, 1}, 1, "century is not leap"},
        {{2000, 2, 28}, {2000, 3, 1}, 2, "400th year is leap"},
        {{2027, 1, 5}, {2026, 12, 29}, -7, "clock set back"},
        {{2027, 1, 1}, {2028, 1, 1}, 365, "a year"},
        {{1969, 12, 31}, {1970, 1, 1}, 1, "before the epoch"},
    };
    for (const Case& c : cases) EXPECT_EQ(daysBetween(c.from, c.to), c.days) << c.name;
}

TEST(DateTime, DayNumbersAndDatesRoundTrip) {
    // Steps of 997 days sample some 3,660 dates over years 1 to 9999. The first day number is
    // -719162, so days before the epoch are covered too.
    for (std::int64_t day = daysSinceEpoch({1, 1, 1}); day <= daysSinceEpoch({9999, 12, 31}); day += 997) {
        Date d = dateFromDays(day);
        ASSERT_TRUE(isValidDate(d)) << day;
        ASSERT_EQ(daysSinceEpoch(d), day);
    }
    EXPECT_EQ(dateFromDays(0), (Date{1970, 1, 1}));
    EXPECT_EQ(dateFromDays(daysSinceEpoch({2028, 2, 29}) + 1), (Date{2028, 3, 1}));
}

// Time parts left out read as zero, but hours need minutes beside them. Fields have a fixed width,
// so 2027-1-5 fails, and leftover text such as a final Z fails as well.
TEST(DateTime, ParsesTheNowFlagForms) {
    struct Case {
        const char* text;
        std::optional<LocalDateTime> expected;
    };
    const Case cases[] = {
        {"2027-01-05T10:00", LocalDateTime{2027, 1, 5, 10, 0, 0}},
        {"2027-01-05T10:00:59", LocalDateTime{2027, 1, 5, 10, 0, 59}},
        {"2027-01-05", LocalDateTime{2027, 1, 5, 0, 0, 0}},
        {"2028-02-29T23:59:59", LocalDateTime{2028, 2, 29, 23, 59, 59}},
        {"2027-02-29T10:00", std::nullopt},
        {"2027-13-01T10:00", std::nullopt},
        {"2027-01-05T24:00", std::nullopt},
        {"2027-01-05T10:60", std::nullopt},
        {"2027-01-05 10:00", std::nullopt},
        {"2027-1-5", std::nullopt},
        {"2027-01-05T10", std::nullopt},
        {"2027-01-05T10:00:00Z", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDateTime(c.text), c.expected) << c.text;
    EXPECT_EQ(formatDateTime({2027, 1, 5, 9, 3, 7}), "2027-01-05T09:03:07");
}

TEST(ShortDate, WrittenTextReadsBackAsTheSameDate) {
    const Date dates[] = {{2027, 1, 5}, {2026, 12, 31}, {2028, 2, 29}, {1999, 10, 1}, {9999, 12, 31}};
    for (const Date& d : dates) {
        std::string text = shortDateText(d);
        // Ten characters means month and day are padded; the reader also takes them unpadded, as
        // in 1/5/2027.
        EXPECT_EQ(text.size(), 10u) << text;
        EXPECT_EQ(parseShortDate(text), d) << text;
    }
    EXPECT_EQ(shortDateText({2027, 1, 5}), "01/05/2027");
    EXPECT_EQ(parseShortDate("1/5/2027"), (Date{2027, 1, 5}));
}

TEST(ShortDate, BadTextsGiveNoDate) {
    const char* bad[] = {"",           "13/01/2027", "00/10/2027",  "02/30/2027", "02/29/2027", "01/00/2027",
                         "2027-01-05", "01-05-2027", "1/5/27",      "01/05/20270", "01/05/2027 ", " 01/05/2027",
                         "001/05/2027", "aa/bb/cccc", "01/05/2027\n", "01/05/", "/05/2027",   "01/05/0000"};
    for (const char* text : bad) EXPECT_EQ(parseShortDate(text), std::nullopt) << '"' << text << '"';
}

// Whatever text a damaged or foreign store holds, the parsers never throw, and
// anything they accept writes back to a text that reads as the same date.
TEST(ShortDate, ArbitraryTextsNeverThrowAndAcceptedOnesRoundTrip) {
    // A fixed seed without a distribution object gives the same texts on every platform, so a
    // failure repeats.
    std::mt19937 rng(7);
    const std::string alphabet = "0123456789/-T: x";
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        // Number groups with separators, so a fair share of texts come close to a date.
        std::string text;
        // Starting at 0 to 3 leaves four to one digit groups; a start of 1 gives the three groups
        // a short date needs.
        for (size_t group = rng() % 4; group < 4; ++group) {
            for (size_t n = rng() % 5; n > 0; --n) text += static_cast<char>('0' + rng() % 10);
            // Indices 10 to 15 skip the digits and pick one of the six other characters.
            if (group < 3) text += alphabet[10 + rng() % (alphabet.size() - 10)];
        }
        if (auto d = parseShortDate(text)) {
            ++accepted;
            ASSERT_EQ(parseShortDate(shortDateText(*d)), d) << text;
        }
        if (auto m = parseDateTime(text)) {
            ASSERT_EQ(parseDateTime(formatDateTime(*m)), m) << text;
        }
    }
    // Accepted texts are rare, as both separators must be slashes. Without this check the round
    // trip could pass having compared nothing.
    EXPECT_GT(accepted, 0);
}
