// The extension operations on texts, dictionaries and lists.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/random.h"
#include "framework/services/dictionary_extension.h"
#include "framework/services/list_extension.h"
#include "framework/services/string_extension.h"

namespace {

namespace ext = GameUtils::Extension;

// Checks the helpers by the values and references they return and by what they leave in the
// container, passing dictionaries both by reference and by pointer. The typed dictionary tests run
// once over an ordered map and once over a hash map. The two random tests depend on the engine's
// shared generator, so each seeds it before every sequence it compares.
TEST(StringExtension, IsNullOrEmpty) {
    EXPECT_TRUE(ext::IsNullOrEmpty(std::nullopt));
    EXPECT_TRUE(ext::IsNullOrEmpty(""));
    EXPECT_FALSE(ext::IsNullOrEmpty(" "));
    // One NUL character is a string of size 1, so it is not empty. The explicit length matters:
    // the literal alone would convert to an empty string.
    EXPECT_FALSE(ext::IsNullOrEmpty(std::string("\0", 1)));
}

template <class Map>
class DictionaryExtension : public ::testing::Test {};
using Maps = ::testing::Types<std::map<std::string, int>, std::unordered_map<std::string, int>>;
TYPED_TEST_SUITE(DictionaryExtension, Maps);

TYPED_TEST(DictionaryExtension, AddOrSetReplacesOrAddsAndReturnsTheSameDictionary) {
    TypeParam dict{{"a", 1}};
    // Comparing addresses shows that the caller's own dictionary comes back, which comparing
    // contents could not tell from a copy.
    EXPECT_EQ(&ext::AddOrSet(dict, {"a", 2}), &dict);
    EXPECT_EQ(dict, (TypeParam{{"a", 2}}));
    EXPECT_EQ(&ext::AddOrSet(&dict, {"b", 3}), &dict);
    EXPECT_EQ(dict, (TypeParam{{"a", 2}, {"b", 3}}));
}

TYPED_TEST(DictionaryExtension, ExistsNeedsTheKeyWithAnEqualValue) {
    const TypeParam dict{{"a", 1}};
    EXPECT_TRUE(ext::Exists(dict, {"a", 1}));
    EXPECT_FALSE(ext::Exists(dict, {"a", 2}));
    EXPECT_FALSE(ext::Exists(dict, {"b", 1}));
    EXPECT_FALSE(ext::Exists(TypeParam{}, {"a", 1}));
    EXPECT_TRUE(ext::Exists(&dict, {"a", 1}));
}

TYPED_TEST(DictionaryExtension, AnAbsentDictionaryRaisesTheArgumentAbsentError) {
    TypeParam* absent = nullptr;
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and the braced list could not be deduced.
    for (auto call : {+[](TypeParam* d) {
                          ext::AddOrSet(d, {"a", 1});
                      },
                      +[](TypeParam* d) {
                          ext::Exists(d, {"a", 1});
                      }}) {
        try {
            call(absent);
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentAbsentError& error) {
            EXPECT_EQ(error.param_name(), "The dictionary is null!");
        }
    }
}

TEST(DictionaryExtension, AbsentStoredValuesEqualOnlyAbsentOnes) {
    const auto shared = std::make_shared<int>(1);
    const std::map<int, std::shared_ptr<int>> dict{{1, nullptr}, {2, shared}};
    EXPECT_TRUE(ext::Exists(dict, {1, nullptr}));
    EXPECT_FALSE(ext::Exists(dict, {1, shared}));
    EXPECT_FALSE(ext::Exists(dict, {2, nullptr}));
    EXPECT_TRUE(ext::Exists(dict, {2, shared}));
}

TEST(ListExtension, RandomOfNoneOrOneDrawsNothing) {
    engine::Random::seed(7);
    // The first draw after seed 7 is the reference value for the check at the end.
    const int expected = engine::Random::range(0, 1000);

    engine::Random::seed(7);
    EXPECT_EQ(ext::Random(std::vector<std::string>{}), "");
    EXPECT_EQ(ext::Random(std::vector<int>{}), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ext::Random(std::vector<int>{42}), 42);
    // The five calls above must not have used a draw, so the first draw after seeding again is
    // still the reference.
    EXPECT_EQ(engine::Random::range(0, 1000), expected) << "the sequence moved";
}

TEST(ListExtension, RandomPicksTheElementAtTheEnginesDraw) {
    const std::vector<int> list{10, 11, 12, 13, 14};
    engine::Random::seed(11);
    std::vector<int> draws;
    // The bound 5 is the list's size, so the index relies on the draw leaving out its upper bound
    // and staying within 0 to 4.
    for (int i = 0; i < 50; ++i)
        draws.push_back(list[static_cast<std::size_t>(engine::Random::range(0, 5))]);

    engine::Random::seed(11);
    std::vector<int> picks;
    for (int i = 0; i < 50; ++i)
        picks.push_back(ext::Random(list));
    EXPECT_EQ(picks, draws);
}

TEST(ListExtension, AppendListKeepsTheOrderAndReturnsTheFirstList) {
    std::vector<int> a{1, 2};
    const std::vector<int> b{3, 4};
    EXPECT_EQ(&ext::AppendList(a, b), &a);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4}));

    std::vector<std::string> self{"x", "y"};
    // The source grows while it is being appended here, so the helper has to stop after the two
    // elements it began with.
    ext::AppendList(self, self);
    EXPECT_EQ(self, (std::vector<std::string>{"x", "y", "x", "y"}));
}

TEST(ListExtension, CopyToReplacesTheContentOfTheSameList) {
    const std::vector<int> source{1, 2, 3};
    std::vector<int> target{9, 9, 9, 9};
    // Four elements already fit, so taking over three needs no new allocation and the address
    // should stay the same.
    const int* storage = target.data();
    ext::CopyTo(source, target);
    EXPECT_EQ(target, source);
    EXPECT_EQ(target.data(), storage) << "the list kept its storage";

    // Copying a list onto itself must keep its elements; clearing the target first would empty the
    // source too.
    ext::CopyTo(target, target);
    EXPECT_EQ(target, source);
}

}  // namespace
