// The sine, quad, cubic, circ, bounce and the in and out back eases against an independent
// implementation: the npm package d3-ease, run with node (installed into this folder by
// scripts/install-deps). Its expo, elastic and in-out back are built differently on purpose
// and are not compared.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/tween/ease.h"

namespace engine {
namespace {

const std::string kOracleDir = POTTERY_EASE_ORACLE_DIR;

const std::map<std::string, Ease> kCompared = {
    {"easeSinIn", Ease::InSine},
    {"easeSinOut", Ease::OutSine},
    {"easeSinInOut", Ease::InOutSine},
    {"easeQuadIn", Ease::InQuad},
    {"easeQuadOut", Ease::OutQuad},
    {"easeQuadInOut", Ease::InOutQuad},
    {"easeCubicIn", Ease::InCubic},
    {"easeCubicOut", Ease::OutCubic},
    {"easeCubicInOut", Ease::InOutCubic},
    {"easeCircleIn", Ease::InCirc},
    {"easeCircleOut", Ease::OutCirc},
    {"easeCircleInOut", Ease::InOutCirc},
    {"easeBounceIn", Ease::InBounce},
    {"easeBounceOut", Ease::OutBounce},
    {"easeBounceInOut", Ease::InOutBounce},
    {"easeBackIn", Ease::InBack},
    {"easeBackOut", Ease::OutBack},
};

struct Output {
    int status = -1;
    std::string output;
};

Output run(const std::string& command) {
    Output result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    result.status = ::pclose(pipe);
    return result;
}

TEST(EaseOracle, AgreesWithAnIndependentImplementation) {
    ASSERT_TRUE(std::filesystem::exists(kOracleDir + "/node_modules/d3-ease"))
        << "d3-ease is not installed in " << kOracleDir << ": run scripts/install-deps";

    std::vector<float> points;
    for (int i = 0; i <= 100; ++i)
        points.push_back(static_cast<float>(i) / 100.0f);
    for (float t : {4.0f / 11.0f, 8.0f / 11.0f, 10.0f / 11.0f, 1.0f / 3.0f})
        points.push_back(t);
    std::vector<std::string> names;
    for (const auto& [name, ease] : kCompared)
        names.push_back(name);
    std::vector<std::string> texts;
    // Each float as the double it is, printed so that node reads back the same number.
    for (float t : points)
        texts.push_back(fmt::format("{}", static_cast<double>(t)));

    const Output oracle = run(fmt::format("node '{}/ease_oracle.mjs' {} {} 2>&1", kOracleDir,
                                          fmt::join(names, ","), fmt::join(texts, ",")));
    ASSERT_EQ(oracle.status, 0) << oracle.output;

    std::istringstream lines(oracle.output);
    std::string name;
    double t = 0.0;
    double expected = 0.0;
    std::size_t compared = 0;
    while (lines >> name >> t >> expected) {
        ASSERT_TRUE(kCompared.count(name)) << name;
        EXPECT_NEAR(ease(kCompared.at(name), static_cast<float>(t)), expected, 1e-6)
            << name << " at " << t;
        ++compared;
    }
    EXPECT_EQ(compared, names.size() * points.size()) << oracle.output;
}

}  // namespace
}  // namespace engine
