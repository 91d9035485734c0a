// NamedValues: typed values in insertion order, their JSON text, and the errors for missing,
// repeated and mistyped values.

#include "engine/data/named_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace engine {
namespace {

// Builds one record with a value for each of the seven getters the tests call, nested record
// included. The round-trip, missing-name and copy tests share it, and they rely on it having no
// value named "Missing", "Extra" or "again".
NamedValues sample() {
    NamedValues inner;
    inner.add("Depth", 2);
    inner.add("Tags", "glazed");
    NamedValues record;
    record.add("Int", std::int32_t{-7});
    // 2^40 is 1099511627776, past the int32 range, so a path that narrowed to 32 bits would lose
    // it.
    record.add("Long", std::int64_t{1} << 40);
    record.add("Real", 0.1);
    record.add("Flag", true);
    // Mixes characters that JSON must escape (quote, backslash, newline) with characters that take
    // two, three and four bytes in UTF-8.
    record.add("Text", "say \"hi\"\\\n\u00e9\u4e2d\U0001f3fa");
    // The odd exponent makes this negative, and its 49 digits are far more than an int64 can hold.
    record.add("Big", BigInteger::pow(-3, 101));
    record.add("Inner", inner);
    return record;
}

TEST(NamedValuesJson, WritesBigIntegersAsDigitStrings) {
    NamedValues info;
    info.add("BigIntValue", BigInteger(150));
    info.add("DecimalCount", 2);
    // The type that was added picks the form, not the size: 150 would fit a plain number, yet a
    // BigInteger is quoted while the int stays bare.
    EXPECT_EQ(info.to_json(), R"({"BigIntValue":"150","DecimalCount":2})");
}

TEST(NamedValuesJson, KeepsInsertionOrder) {
    NamedValues record;
    // The names are neither in ascending nor in descending order, so a container that sorted them
    // either way would fail here.
    for (const char* name : {"zeta", "alpha", "mid"})
        record.add(name, 1);
    EXPECT_EQ(record.names(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(record.to_json(), R"({"zeta":1,"alpha":1,"mid":1})");
    EXPECT_EQ(NamedValues::from_json(record.to_json()).names(), record.names());
}

TEST(NamedValuesJson, EveryTypeRoundTrips) {
    const NamedValues original = sample();
    const NamedValues back = NamedValues::from_json(original.to_json());
    EXPECT_EQ(back, original);
    EXPECT_EQ(back.to_json(), original.to_json());
    // The getters are checked against literals as well, so a mistake that equality and to_json
    // happened to share would still show.
    EXPECT_EQ(back.get_int32("Int"), -7);
    EXPECT_EQ(back.get_int64("Long"), std::int64_t{1} << 40);
    EXPECT_EQ(back.get_double("Real"), 0.1);
    EXPECT_TRUE(back.get_bool("Flag"));
    EXPECT_EQ(back.get_string("Text"), "say \"hi\"\\\n\u00e9\u4e2d\U0001f3fa");
    EXPECT_EQ(back.get_big_integer("Big"), BigInteger::pow(-3, 101));
    const NamedValues inner = back.get_record("Inner");
    EXPECT_EQ(inner.get_int32("Depth"), 2);
    EXPECT_EQ(inner.get_string("Tags"), "glazed");
}

TEST(NamedValuesJson, DoublesRoundTripExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    // 0.1 and 1/3 have no exact binary form, 5e-324 is the smallest positive double, and JSON has
    // no number for the infinities. Each must come back as the very same value, so too few written
    // digits would fail.
    const std::vector<double> values = {
        0.1, 1.0 / 3.0, -0.0, 2.0, 1e308, 5e-324, std::numeric_limits<double>::max(), inf, -inf};
    for (double value : values) {
        NamedValues record;
        record.add("x", value);
        const double back = NamedValues::from_json(record.to_json()).get_double("x");
        EXPECT_EQ(back, value) << record.to_json();
        // -0.0 == 0.0 holds, so the comparison above cannot see a lost minus sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << record.to_json();
    }
    NamedValues record;
    record.add("x", std::numeric_limits<double>::quiet_NaN());
    // NaN is unequal even to itself, so it can't join the loop above and is tested with isnan.
    EXPECT_TRUE(std::isnan(NamedValues::from_json(record.to_json()).get_double("x")));
}

TEST(NamedValuesJson, NestedRecordsRoundTrip) {
    NamedValues leaf;
    leaf.add("v", BigInteger::pow10(30));
    NamedValues middle;
    middle.add("leaf", leaf);
    NamedValues root;
    root.add("middle", middle);
    root.add("after", false);
    // The BigInteger is still written as a digit string two records down, and "after" must land in
    // the root once both inner objects have closed.
    EXPECT_EQ(root.to_json(),
              R"({"middle":{"leaf":{"v":"1000000000000000000000000000000"}},"after":false})");
    const NamedValues back = NamedValues::from_json(root.to_json());
    EXPECT_EQ(back.get_record("middle").get_record("leaf"), leaf);
    EXPECT_EQ(back.get_record("middle").get_record("leaf").get_big_integer("v"),
              BigInteger::pow10(30));
}

TEST(NamedValuesJson, TextThatIsNotAnObjectRaises) {
    // The texts fail for different reasons: nothing at all, a top level that is no object, a
    // cut-off object, text after the end, single quotes, a leading zero, a byte that is not UTF-8,
    // and a number past the largest double (about 1.8e308).
    for (const char* text : {"", "[]", "1", "\"x\"", "null", "{", "{\"a\":1} x", "{'a':1}",
                             "{\"a\":01}", "{\"a\":\"\xff\"}", "{\"a\":1e400}"})
        EXPECT_THROW(NamedValues::from_json(text), FormatError) << text;
}

// A record whose value "v" nests `levels - 1` arrays, or objects that hold the next under
// "v": `levels` in all (at least 2), the innermost empty.
std::string nested(int levels, char open) {
    // The outer object and the innermost pair are written separately, which leaves levels - 2 to
    // open here: nested(3, '[') opens one. With levels below 2 this would be negative and convert
    // to a huge count.
    const auto inner = static_cast<std::size_t>(levels - 2);
    const char close = open == '[' ? ']' : '}';
    std::string text = R"({"v":)";
    for (std::size_t i = 0; i < inner; ++i)
        text += open == '[' ? "[" : R"({"v":)";
    text += {open, close};
    text.append(inner, close);
    return text + "}";
}

TEST(NamedValuesJson, TextNestedPastTheLimitRaisesFormatError) {
    // The helper is checked first and with ASSERT, since the cases below mean nothing if it
    // miscounts levels.
    ASSERT_EQ(nested(3, '['), R"({"v":[[]]})");
    ASSERT_EQ(nested(3, '{'), R"({"v":{"v":{}}})");
    // The expected message spells out 64, here and in the test of add below, so a change to
    // kMaxDepth has to change those texts too.
    const int limit = NamedValues::kMaxDepth;
    struct Case {
        std::string text;
        bool reads;
    };
    // The object that holds "a", "b" and "c" is itself a level: nested(limit - 1) under "c" makes
    // exactly limit levels, and nested(limit) makes one too many.
    const Case cases[] = {
        {nested(limit, '['), true},
        {nested(limit, '{'), true},
        {nested(limit + 1, '['), false},
        {nested(limit + 1, '{'), false},
        // 120 KB that a reader building values by recursion dies of.
        {nested(60'000, '['), false},
        {nested(60'000, '{'), false},
        // Deep in one value, shallow in the others.
        {R"({"a":1,"b":[[[[]]]],"c":)" + nested(limit - 1, '[') + "}", true},
        {R"({"a":1,"b":[[[[]]]],"c":)" + nested(limit, '[') + "}", false},
        // Cut short past the limit: too deep is found first.
        {std::string("{\"v\":") + std::string(100, '['), false},
    };
    for (const Case& c : cases) {
        // Some texts run to 120 KB or more, so a failure shows just the first 40 characters and
        // the size.
        const std::string shown =
            c.text.substr(0, 40) + "... (" + std::to_string(c.text.size()) + " chars)";
        if (c.reads) {
            NamedValues record = NamedValues::from_json(c.text);
            // Reading what to_json wrote shows that a record at the limit can also be written, and
            // that writing adds no level.
            EXPECT_EQ(NamedValues::from_json(record.to_json()), record) << shown;
            continue;
        }
        // The message is checked as well as the type, because malformed text raises FormatError
        // too. For the text that is cut short, only the message tells which of the two was found.
        try {
            NamedValues::from_json(c.text);
            ADD_FAILURE() << shown << " was read";
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "The record nests deeper than 64 levels.") << shown;
        }
    }
}

TEST(NamedValuesAdd, ARecordNestedPastTheLimitRaises) {
    NamedValues deepest;  // built from the inside out, one level at a time
    deepest.add("leaf", 1);
    // deepest has one level before the loop and `levels` levels after each pass, so it ends at
    // exactly kMaxDepth.
    for (int levels = 2; levels <= NamedValues::kMaxDepth; ++levels) {
        NamedValues outer;
        outer.add("v", deepest);
        deepest = outer;
    }
    EXPECT_EQ(NamedValues::from_json(deepest.to_json()), deepest)
        << "the deepest record reads back";
    NamedValues one_more;
    try {
        // deepest already fills the limit, so one more record around it would make kMaxDepth + 1
        // levels. add refuses it, which keeps to_json from writing a text that from_json would
        // reject.
        one_more.add("v", deepest);
        FAIL() << "a record nested one level past the limit";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "The record nests deeper than 64 levels.");
        EXPECT_EQ(e.param_name(), "value");
    }
    // The refused add must not leave the name behind with no value or half of one.
    EXPECT_FALSE(one_more.contains("v"));

    // Arrays count as levels too: read from text, they nest a record as deep.
    NamedValues arrays = NamedValues::from_json(nested(NamedValues::kMaxDepth, '['));
    EXPECT_THROW(one_more.add("v", arrays), ArgumentError);
}

TEST(NamedValuesAdd, ARepeatedNameRaisesWhateverTheType) {
    NamedValues record;
    record.add("Score", 1);
    // Lambdas without captures convert to plain function pointers, so one list can hold calls with
    // different value types. A duplicate check missing for one of these types would show.
    for (auto add : std::vector<void (*)(NamedValues&)>{
             [](NamedValues& r) { r.add("Score", 2); },
             [](NamedValues& r) { r.add("Score", "text"); },
             [](NamedValues& r) { r.add("Score", BigInteger(3)); },
             [](NamedValues& r) { r.add("Score", NamedValues()); },
         }) {
        try {
            add(record);
            ADD_FAILURE() << "a second Score was added";
        } catch (const DuplicateKeyError& e) {
            EXPECT_EQ(e.param_name(), "name");
        }
    }
    // The first value stays: a refused add neither replaces it nor appends a second entry.
    EXPECT_EQ(record.to_json(), R"({"Score":1})");
}

TEST(NamedValuesAdd, TextMustBeUtf8) {
    NamedValues record;
    // 0xff occurs nowhere in UTF-8, and 0xc3 starts a two-byte character whose second byte is
    // absent here.
    const std::vector<std::string> bad = {"\xff", "a\xc3", "\xc0\xaf" /* overlong */,
                                          "\xed\xa0\x80" /* a surrogate */};
    for (const std::string& text : bad) {
        try {
            record.add("t", text);
            ADD_FAILURE() << "bad value accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.param_name(), "value");
        }
        try {
            // The same bytes are now tried as the name, and param_name has to tell the two
            // arguments apart.
            record.add(text, 1);
            ADD_FAILURE() << "bad name accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.param_name(), "name");
        }
    }
    // Eight adds were refused, four as value and four as name, and none left an entry.
    EXPECT_EQ(record.to_json(), "{}");
    // The length is given because a string built from the literal alone would end at the NUL: 3
    // letters, the NUL and 6 letters make 10.
    record.add("t", std::string("nul\0inside", 10));
    EXPECT_EQ(NamedValues::from_json(record.to_json()).get_string("t"),
              std::string("nul\0inside", 10));
}

TEST(NamedValuesGet, AMissingNameRaisesNamingTheParameter) {
    NamedValues record = sample();
    NamedValues moved_from = sample();
    // Leaves moved_from empty, so the getters below are also tried on a record that gave its
    // contents away. They must report a missing name there too.
    NamedValues taker = std::move(moved_from);
    for (const NamedValues* r : {&record, &moved_from}) {
        for (auto get : std::vector<void (*)(const NamedValues&)>{
                 [](const NamedValues& x) { (void)x.get_int32("Missing"); },
                 [](const NamedValues& x) { (void)x.get_int64("Missing"); },
                 [](const NamedValues& x) { (void)x.get_double("Missing"); },
                 [](const NamedValues& x) { (void)x.get_bool("Missing"); },
                 [](const NamedValues& x) { (void)x.get_string("Missing"); },
                 [](const NamedValues& x) { (void)x.get_big_integer("Missing"); },
                 [](const NamedValues& x) { (void)x.get_record("Missing"); },
             }) {
            try {
                get(*r);
                ADD_FAILURE() << "a missing value was found";
            } catch (const ArgumentError& e) {
                EXPECT_EQ(e.param_name(), "name");
            }
        }
    }
    EXPECT_FALSE(record.contains("Missing"));
    EXPECT_TRUE(record.contains("Big"));
}

// getter is only a label for the failure message; get makes the call that is expected to throw.
struct TypeCase {
    const char* json;
    const char* getter;
    void (*get)(const NamedValues&);
};

TEST(NamedValuesGet, AWrongTypeOrRangeRaisesFormatError) {
    auto i32 = [](const NamedValues& r) { (void)r.get_int32("v"); };
    auto i64 = [](const NamedValues& r) { (void)r.get_int64("v"); };
    auto real = [](const NamedValues& r) { (void)r.get_double("v"); };
    auto flag = [](const NamedValues& r) { (void)r.get_bool("v"); };
    auto text = [](const NamedValues& r) { (void)r.get_string("v"); };
    auto big = [](const NamedValues& r) { (void)r.get_big_integer("v"); };
    auto record = [](const NamedValues& r) { (void)r.get_record("v"); };
    // Values are not converted between kinds: 1.0 is no int32, true is no number and the string
    // "{}" is no record. 2147483648 and 9223372036854775808 are one past the largest int32 and
    // int64.
    const std::vector<TypeCase> cases = {
        {R"({"v":"7"})", "int32", i32},         {R"({"v":1.0})", "int32", i32},
        {R"({"v":2147483648})", "int32", i32},  {R"({"v":-2147483649})", "int32", i32},
        {R"({"v":1.5})", "int64", i64},         {R"({"v":9223372036854775808})", "int64", i64},
        {R"({"v":true})", "int64", i64},        {R"({"v":true})", "double", real},
        {R"({"v":"1.5"})", "double", real},     {R"({"v":1})", "bool", flag},
        {R"({"v":1})", "string", text},         {R"({"v":{}})", "string", text},
        {R"({"v":"12x"})", "big integer", big}, {R"({"v":"+12"})", "big integer", big},
        {R"({"v":1.5})", "big integer", big},   {R"({"v":[1]})", "record", record},
        {R"({"v":"{}"})", "record", record},
    };
    // from_json runs inside the checked expression and raises FormatError for bad text, so a new
    // case needs valid JSON or it passes without reaching the getter.
    for (const TypeCase& c : cases)
        EXPECT_THROW(c.get(NamedValues::from_json(c.json)), FormatError)
            << c.getter << " of " << c.json;
}

TEST(NamedValuesGet, IntegersReadAcrossTheirWholeRange) {
    const NamedValues r = NamedValues::from_json(
        R"({"i32min":-2147483648,"i32max":2147483647,"i64min":-9223372036854775808,)"
        R"("i64max":9223372036854775807,"u64max":18446744073709551615,)"
        R"("huge":"-123456789012345678901234567890"})");
    EXPECT_EQ(r.get_int32("i32min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(r.get_int32("i32max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(r.get_int64("i64min"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.get_int64("i64max"), std::numeric_limits<std::int64_t>::max());
    // get_big_integer takes plain JSON numbers, as here and for u64max, as well as the digit
    // strings that to_json writes, as for huge.
    EXPECT_EQ(r.get_big_integer("i64min"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(r.get_big_integer("u64max"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(r.get_big_integer("huge"), BigInteger::parse("-123456789012345678901234567890"));
    // An integer may be read as a double, though not the other way round; this one fits in 53 bits
    // and so is exact.
    EXPECT_EQ(r.get_double("i32max"), 2147483647.0);
}

TEST(NamedValuesEquality, ComparesNamesOrderTypesAndValues) {
    NamedValues a, b, reordered, retyped;
    a.add("x", 1);
    a.add("y", "two");
    b.add("x", 1);
    b.add("y", "two");
    reordered.add("y", "two");
    reordered.add("x", 1);
    // The value is equal as a number, but 1.0 is stored as a double and 1 as an integer, which is
    // enough to make the records differ.
    retyped.add("x", 1.0);
    retyped.add("y", "two");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == reordered);
    EXPECT_FALSE(a == retyped);
    EXPECT_EQ(NamedValues(), NamedValues::from_json("{}"));
}

TEST(NamedValuesCopy, CopiesAreIndependentAndMovedFromIsEmpty) {
    NamedValues original = sample();
    NamedValues copy = original;
    copy.add("Extra", 1);
    EXPECT_FALSE(original.contains("Extra"));
    // Assignment has to drop "Extra", not merge the two records, for the equality below to hold.
    copy = original;
    EXPECT_EQ(copy, original);

    NamedValues taker = std::move(copy);
    EXPECT_EQ(taker, original);
    EXPECT_EQ(copy.to_json(), "{}");  // NOLINT(bugprone-use-after-move): empty by contract
    // A moved-from record is not only empty but usable: it takes new values like a fresh one.
    copy.add("again", 2);
    EXPECT_EQ(copy.get_int32("again"), 2);
}

}  // namespace
}  // namespace engine
