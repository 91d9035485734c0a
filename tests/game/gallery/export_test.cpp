// A kept pot exported: the .glb as the glTF validator and our own reading see it, the STL as
// a closed solid of the pot's volume, as admesh and our own check see it.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>

#include "game/gallery/pot_export.h"
#include "kept_pot_fixture.h"
#include "solid_check.h"

namespace {

using namespace gallery_test;
namespace fs = std::filesystem;

struct Output {
    std::string text;
    int status = -1;
};
Output run(const std::string& command) {
    Output out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
    out.status = ::pclose(pipe);
    return out;
}

constexpr double kMillimetres = Gallery::kMetresPerUnit * 1000.0;

struct Exports : KeptPotTest {
    KeptPot kept;
    void SetUp() override {
        KeptPotTest::SetUp();
        fire_a_pot();
        kept = GalleryFolder::OfTheDataFolder().Read(*keeper().lastEntry);
    }
    fs::path file(const char* name) const { return fs::path(h.data_path()) / name; }
};

TEST_F(Exports, TheStlIsAClosedSolidOfThePotsVolumeStandingOnZZero) {
    const std::vector<std::uint8_t> stl = Gallery::ExportStl(kept.state, "a pot");
    const StlSolid solid = read_stl(stl);
    ASSERT_EQ(solid.triangles.size(), kept.state.triangles.size() / 3);
    EXPECT_FALSE(solid.header.starts_with("solid")) << "a binary STL's header must not read as a text one";
    const SolidReport report = check_solid(solid);
    EXPECT_EQ(report.edges_not_shared_by_two, 0u);
    EXPECT_EQ(report.edges_turned_the_same_way, 0u);
    EXPECT_EQ(report.normals_against_the_winding, 0u);
    const double expected = profile_volume(kept.state) * kMillimetres * kMillimetres * kMillimetres;
    EXPECT_GT(report.volume, 0.0) << "the normals point out";
    EXPECT_NEAR(report.volume / expected, 1.0, 0.01) << report.volume << " mm3 against " << expected;
    EXPECT_EQ(report.low_z, 0.0f);
    const float foot = 0.2f;  // the wall's thickness, under the floor
    EXPECT_NEAR(report.high_z, (3.0f + foot) * kept.state.yScale * kMillimetres, 1e-3);

    // The wall keeps its thickness all the way up: at every height between the floor and the
    // rim the outer and the inner wall lie 0.2 units (10 mm) apart.
    std::map<float, std::pair<float, float>> radii;
    for (const auto& p : solid.points) {
        const float r = std::hypot(p[0], p[1]);
        if (r < 1e-3f) continue;
        auto [it, added] = radii.emplace(p[2], std::pair{r, r});
        it->second = {std::max(it->second.first, r), std::min(it->second.second, r)};
    }
    int heights = 0;
    for (const auto& [z, r] : radii) {
        if (z <= foot * kept.state.yScale * kMillimetres + 1e-3f) continue;
        EXPECT_NEAR(r.first - r.second, foot * kMillimetres, 0.01) << "at z = " << z;
        ++heights;
    }
    EXPECT_EQ(heights, 60);
}

TEST_F(Exports, AdmeshFindsTheStlClosedAndNeedsToFixNothing) {
    const fs::path path = file("pot.stl");
    Gallery::WriteExport(kept.state, "a pot", Gallery::ExportFormat::Stl, path);
    const Output out = run("admesh '" + path.string() + "' 2>&1");
    ASSERT_EQ(out.status, 0) << out.text;
    for (const char* line : {"Number of parts       :     1", "Degenerate facets     :     0",
                             "Edges fixed           :     0", "Facets removed        :     0",
                             "Facets added          :     0", "Facets reversed       :     0",
                             "Backwards edges       :     0", "Normals fixed         :     0",
                             "Total disconnected facets        :     0                   0"})
        EXPECT_THAT(out.text, ::testing::HasSubstr(line));
    std::smatch volume;
    const std::regex pattern("Volume   :  ([0-9.]+)");
    ASSERT_TRUE(std::regex_search(out.text, volume, pattern)) << out.text;
    const double expected = profile_volume(kept.state) * kMillimetres * kMillimetres * kMillimetres;
    EXPECT_NEAR(std::stod(volume[1].str()) / expected, 1.0, 0.01);
}

TEST_F(Exports, TheGlbPassesTheGltfValidatorWithNoErrorAndNoWarning) {
    const std::string validator = POTTERY_GLTF_CHECK_DIR;
    ASSERT_TRUE(fs::exists(validator + "/node_modules/gltf-validator"))
        << "run scripts/install-deps (npm ci in tests/game/gallery/gltf)";
    const fs::path path = file("pot.glb");
    Gallery::WriteExport(kept.state, *keeper().lastEntry, Gallery::ExportFormat::Glb, path);
    const Output out = run("node '" + validator + "/validate.mjs' '" + path.string() + "' 2>&1");
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_THAT(out.text, ::testing::StartsWith("errors 0 warnings 0 ")) << out.text;
}

// The .glb taken apart: its paint is the kept paint pixel for pixel, it is 15 cm tall (a
// unit is 5 cm) from y = 0, and its triangles turn counter-clockwise seen from outside (the
// enclosed volume is positive), as glTF wants.
TEST_F(Exports, TheGlbHoldsThePaintAndThePotTheRightWayRound) {
    const std::vector<std::uint8_t> glb = Gallery::ExportGlb(kept.state, "a pot");
    ASSERT_GE(glb.size(), 28u);
    std::uint32_t json_length;
    std::memcpy(&json_length, glb.data() + 12, 4);
    const std::string json(glb.begin() + 20, glb.begin() + 20 + json_length);
    const std::uint8_t* bin = glb.data() + 20 + json_length + 8;
    EXPECT_THAT(json, ::testing::HasSubstr(R"("metallicFactor":1,"roughnessFactor":0.865)"));
    std::vector<std::pair<std::size_t, std::size_t>> views;  // offset, length
    const std::regex view(R"(\{"buffer":0,"byteOffset":(\d+),"byteLength":(\d+))");
    for (std::sregex_iterator it(json.begin(), json.end(), view), end; it != end; ++it)
        views.emplace_back(std::stoul((*it)[1].str()), std::stoul((*it)[2].str()));
    ASSERT_EQ(views.size(), 5u);

    const auto paint = engine::Texture::decode_png({bin + views[4].first, views[4].second});
    EXPECT_TRUE(same_bits(paint->pixels(), kept.state.paint->pixels()));

    const std::size_t count = views[0].second / 12;
    std::vector<float> p(count * 3);
    std::memcpy(p.data(), bin + views[0].first, views[0].second);
    std::vector<std::uint16_t> indices(views[3].second / 2);
    std::memcpy(indices.data(), bin + views[3].first, views[3].second);
    float low = INFINITY, high = -INFINITY;
    for (std::size_t i = 0; i < count; ++i) low = std::min(low, p[i * 3 + 1]), high = std::max(high, p[i * 3 + 1]);
    EXPECT_EQ(low, 0.0f);
    EXPECT_NEAR(high, 0.15f * kept.state.yScale, 1e-6f);
    double volume = 0;
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        const float *a = &p[indices[f] * 3u], *b = &p[indices[f + 1] * 3u], *c = &p[indices[f + 2] * 3u];
        volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                   double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                   double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) / 6.0;
    }
    EXPECT_GT(volume, 0.0);
}

}  // namespace

namespace {

using namespace gallery_test;

// Pressed long enough at its foot, the clay's outer and inner foot rings meet (the game's
// foot ring may go as far in as the inner wall's): there is no wall left there to print, and
// the STL says so rather than print a pot that leaks. Looking at it is another matter.
TEST_F(KeptPotTest, APotPressedThroughAtItsFootIsNotPrintedButStillLookedAt) {
    for (int i = 0; i < 400; ++i) pot().UpdateControlTransform({1.0f, 0.15f, 0}, {}, false);
    const PotState pressed = pot().ReadState();
    try {
        Gallery::ExportStl(pressed, "a pot");
        ADD_FAILURE() << "a pot with no wall at its foot was printed";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("the pot's wall is pressed to nothing at its foot or rim ("));
    }
    EXPECT_GT(Gallery::ExportGlb(pressed, "a pot").size(), 100000u);
}

}  // namespace

namespace {

// A pot no reading lets through, handed to the writers directly: neither writes a number
// that is not finite, nor a file of no triangles.
TEST_F(Exports, NeitherFormatWritesANumberThatIsNotFinite) {
    struct Case {
        const char* what;
        std::function<void(GameViews::PotState&)> spoil;
        std::string glb, stl;  // the refusals
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a glaze of 1e300 (inf as a float)", [](auto& s) { s.glaze.r = std::numeric_limits<float>::infinity(); },
         "the pot's glaze hold a number that is not finite", ""},
        {"no vertices", [](auto& s) { s.vertices.clear(), s.uv.clear(), s.triangles.clear(); },
         "the pot has no triangles", "the pot has no triangles"},
        {"a texture coordinate that is nan", [&](auto& s) { s.uv[7].y = nan; },
         "the pot's texture coordinates hold a number that is not finite", ""},
        {"a vertex at 1.7e38, a hundred times as tall", [](auto& s) { s.vertices[5].y = -1.7e38f, s.yScale = 100; },
         "the pot's positions hold a number that is not finite", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameViews::PotState state = kept.state;
        state.fired = true;
        c.spoil(state);
        std::string glb, stl;
        try {
            Gallery::ExportGlb(state, "spoilt");
        } catch (const engine::Error& error) {
            glb = error.what();
        }
        try {
            // Refused one way or another, or every number in it finite.
            const std::vector<std::uint8_t> bytes = Gallery::ExportStl(state, "spoilt");
            for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50)
                for (std::size_t f = 0; f < 12; ++f) {
                    float value;
                    std::memcpy(&value, bytes.data() + at + f * 4, 4);
                    ASSERT_TRUE(std::isfinite(value)) << "triangle " << (at - 84) / 50;
                }
        } catch (const engine::Error& error) {
            stl = error.what();
        }
        EXPECT_EQ(glb, c.glb);
        if (!c.stl.empty()) {
            EXPECT_EQ(stl, c.stl);
        }
    }
}

}  // namespace
