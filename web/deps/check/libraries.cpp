// One call into each library of the web prefix, with a result that shows it works.

#include <SDL.h>
#include <btBulletCollisionCommon.h>
#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gmock/gmock.h>
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sndfile.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// toUTF8String appends to the string it is given, so the result starts out empty. Both sides of
// the comparisons are then UTF-8 bytes.
std::string to_utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A locale whose data is absent can fall back to the root locale with a mere warning, which
// U_SUCCESS accepts. The separators that differ from the root's ".", a comma for de_DE and U+066B
// for ar_EG, are what reveal it.
TEST(WebDeps, IcuHasTheCulturesData) {
    const std::vector<std::pair<const char*, const char*>> separators = {
        {"en_US", "."}, {"de_DE", ","}, {"de_CH", "."}, {"ar_EG", "\u066b"}};
    for (const auto& [name, separator] : separators) {
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(icu::Locale(name), status);
        ASSERT_TRUE(U_SUCCESS(status)) << name;
        EXPECT_EQ(to_utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)),
                  separator)
            << name;
    }
    icu::UnicodeString title("TITLE");
    EXPECT_EQ(to_utf8(title.toLower(icu::Locale("tr_TR"))), "t\u0131tle");
}

TEST(WebDeps, GmpMultipliesBeyond64Bits) {
    // Built from text because 2^64 is one more than a 64-bit integer can hold; its square is
    // 2^128.
    const mpz_class big("18446744073709551616");  // 2^64
    const mpz_class square = big * big;
    EXPECT_EQ(square.get_str(), "340282366920938463463374607431768211456");
}

TEST(WebDeps, ZlibRoundTrips) {
    const std::string text(1000, 'a');
    std::vector<Bytef> packed(compressBound(text.size()));
    // Goes in as the buffer's capacity and comes back as the number of bytes written, which
    // uncompress needs as its input length.
    uLongf packed_size = packed.size();
    ASSERT_EQ(compress(packed.data(), &packed_size,
                       reinterpret_cast<const Bytef*>(text.data()), text.size()),
              Z_OK);
    std::string out(text.size(), '\0');
    uLongf out_size = out.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &out_size, packed.data(),
                         packed_size),
              Z_OK);
    EXPECT_EQ(out, text);
}

TEST(WebDeps, PngAndFreetypeStart) {
    // libpng packs its version as major * 10000 + minor * 100 + release, so 10639 is 1.6.39.
    EXPECT_EQ(png_access_version_number(), 10639u);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    // The same packing by hand: 2.12.1 gives 20000 + 1200 + 1.
    EXPECT_EQ(major * 10000 + minor * 100 + patch, 21201);
    FT_Done_FreeType(library);
}

// The prefix's SDL2, not emscripten's built-in SDL 1, whose headers are on its include path too.
static_assert(SDL_MAJOR_VERSION == 2);

// Asks the linked library, where the assertion above sees only the headers. 22605 is 2.26.5.
TEST(WebDeps, SdlReportsItsVersion) {
    SDL_version version;
    SDL_GetVersion(&version);
    EXPECT_EQ(version.major * 10000 + version.minor * 100 + version.patch, 22605);
}

TEST(WebDeps, BulletFindsTouchingSpheres) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btSphereShape sphere(1);
    btCollisionObject a, b;
    a.setCollisionShape(&sphere);
    b.setCollisionShape(&sphere);
    // Two radius-1 spheres with centres 1.5 apart overlap by 0.5, so the contact distance is
    // negative.
    b.getWorldTransform().setOrigin(btVector3(1.5, 0, 0));
    world.addCollisionObject(&a);
    world.addCollisionObject(&b);
    world.performDiscreteCollisionDetection();
    // Fatal on failure, since the next line reads manifold 0.
    ASSERT_EQ(dispatcher.getNumManifolds(), 1);
    EXPECT_LT(dispatcher.getManifoldByIndexInternal(0)->getContactPoint(0).getDistance(), 0);
}

TEST(WebDeps, SndfileKnowsWav) {
    // Zeroed first, then given the rate, channels and format that the check looks at.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    EXPECT_TRUE(sf_format_check(&info));
    EXPECT_THAT(sf_version_string(), ::testing::HasSubstr("1.2.0"));
}

TEST(WebDeps, HeaderOnlyLibraries) {
    EXPECT_EQ(fmt::format("{:.2f}", 3.14159), "3.14");
    // The 3-4-5 triangle gives an exact length.
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(3, 4, 0)), 5.0f);
    EXPECT_EQ(nlohmann::json::parse(R"({"pots": [1, 2]})")["pots"].size(), 2u);
    EXPECT_THAT(std::vector<int>({1, 2}), ::testing::ElementsAre(1, 2));
}

}  // namespace
