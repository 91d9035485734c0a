// The object snapshot on the real renderer: size, file name for a fixed clock, the picture
// (Model objects only, on white), the snapshot camera gone afterwards, and writes that fail.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/errors.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "game/pot/object_snapshot.h"

namespace {

using namespace engine;
using GameViews::ViewUtils::ObjectSnapshot;

SceneObject& make_box(const char* name, Vector3 position, Color color, int layer) {
    auto& box = SceneObject::create(name);
    box.set_layer(layer);
    box.transform().set_position(position);
    box.add_component<MeshFilter>().set_shared_mesh(primitives::cube());
    auto material = std::make_shared<Material>("Unlit/Color");
    material->set_color(color);
    box.add_component<MeshRenderer>().set_shared_material(material);
    return box;
}

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        WallClock::set_source([] { return LocalDateTime{2024, 1, 31, 13, 5, 9}; });
    }
    void TearDown() override { WallClock::set_source(nullptr); }

    std::string expected_path(int w, int h) const {
        return h_.data_path() + "/Screenshots/screen_" + std::to_string(w) + "x" + std::to_string(h) +
               "_2024-01-31_13-05-09.png";
    }

    std::filesystem::path screenshots() const { return std::filesystem::path(h_.data_path()) / "Screenshots"; }

    static std::vector<std::uint8_t> read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    engine::testing::Harness h_;
};

// Runs `body` with the process's file size limit lowered to `bytes`, and restores it.
void with_file_size_limit(rlim_t bytes, const std::function<void()>& body) {
    // Ignored before the limit is set, so that no write of this process is killed by it.
    engine::ignore_file_size_signal();
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        body();
    } catch (...) {
        ::setrlimit(RLIMIT_FSIZE, &old_limit);
        throw;
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old_limit), 0);
}

TEST_F(SnapshotTest, WritesTheModelLayerOnWhiteUnderATimeStampedName) {
    auto& holder = SceneObject::create("Holder");
    auto& snapshot = holder.add_component<ObjectSnapshot>();
    // In view of the snapshot camera (2 up, 3 back, looking forward and down 10 degrees).
    make_box("Pot", {0, 1.5f, 0}, Color::red(), Layers::kModel);
    // Much bigger and right behind it, but on another layer: it must not show.
    make_box("Wall", {0, 1.5f, 4}, Color::blue(), Layers::kDefault).transform().set_local_scale({20, 20, 1});

    std::shared_ptr<Texture> picture = snapshot.TakeSnapshot({100.7f, 50.2f});
    ASSERT_EQ(picture->width(), 100);
    ASSERT_EQ(picture->height(), 50);
    EXPECT_EQ(picture->get_pixel(50, 25), Color32(255, 0, 0, 255)) << "the Model object in the middle";
    EXPECT_EQ(picture->get_pixel(2, 2), Color32(255, 255, 255, 255)) << "white, not the wall";
    EXPECT_EQ(picture->get_pixel(97, 47), Color32(255, 255, 255, 255));

    std::string path = expected_path(100, 50);
    EXPECT_EQ(h_.log().texts(), std::vector<std::string>{"Took screenshot to: " + path});
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::shared_ptr<Texture> decoded = Texture::decode_png(bytes);
    EXPECT_EQ(decoded->width(), 100);
    EXPECT_EQ(decoded->height(), 50);
    EXPECT_EQ(decoded->pixels(), picture->pixels());

    EXPECT_FALSE(snapshot.localGO) << "the snapshot camera is removed again";
    EXPECT_EQ(SceneObject::find("SnapshotCamera"), nullptr);
    h_.step();  // and nothing of it is left to render or free later
}

// Stamps go to the second; snapshots never replace one another: a second one of the same
// second is "_2", a third "_3", and a link planted at a name is passed by, not written through.
TEST_F(SnapshotTest, SnapshotsOfOneSecondEachKeepTheirOwnName) {
    namespace fs = std::filesystem;
    auto& snapshot = SceneObject::create("Holder").add_component<ObjectSnapshot>();
    make_box("Pot", {0, 1.5f, 0}, Color::green(), Layers::kModel);
    snapshot.TakeSnapshot({64, 64});
    EXPECT_EQ(snapshot.lastPath, expected_path(64, 64));
    make_box("Other", {0, 1.5f, 0}, Color::blue(), Layers::kModel).transform().set_local_scale({3, 3, 3});
    snapshot.TakeSnapshot({64, 64});
    const std::string second = expected_path(64, 64).replace(expected_path(64, 64).size() - 4, 4, "_2.png");
    EXPECT_EQ(snapshot.lastPath, second);
    const fs::path outside = fs::path(h_.data_path()) / "outside.txt";
    std::ofstream(outside) << "theirs";
    const std::string third = expected_path(64, 64).replace(expected_path(64, 64).size() - 4, 4, "_3.png");
    fs::create_symlink(outside, third);
    snapshot.TakeSnapshot({64, 64});
    EXPECT_EQ(snapshot.lastPath, expected_path(64, 64).replace(expected_path(64, 64).size() - 4, 4, "_4.png"));
    EXPECT_EQ(Texture::decode_png(read(expected_path(64, 64)))->get_pixel(32, 32), Color32(0, 255, 0, 255))
        << "the first picture, kept";
    EXPECT_EQ(Texture::decode_png(read(second))->get_pixel(32, 32), Color32(0, 0, 255, 255));
    std::ifstream theirs(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(screenshots())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 4);
}

TEST_F(SnapshotTest, TheCameraFollowsItsObjectAndLooksAlongTheWorldForward) {
    auto& holder = SceneObject::create("Holder");
    holder.transform().set_position({5, 0, 0});
    auto& snapshot = holder.add_component<ObjectSnapshot>();
    make_box("Pot", {5, 1.5f, 0}, Color::red(), Layers::kModel).transform().set_local_scale({0.3f, 0.3f, 0.3f});
    // However the holder is turned (a pot spinning on the wheel), the pot is in the middle.
    for (float turned : {0.0f, 90.0f, 135.0f, 200.0f, 315.0f}) {
        holder.transform().set_rotation(Quaternion::euler(0, turned, 0));
        std::shared_ptr<Texture> picture = snapshot.TakeSnapshot({40, 40});
        EXPECT_EQ(picture->get_pixel(20, 20), Color32(255, 0, 0, 255))
            << "2 up and 3 back from the holder, 10 degrees down, the pot is in the middle; turned " << turned;
        EXPECT_EQ(picture->get_pixel(20, 36), Color32(255, 255, 255, 255)) << turned;
    }
}

// A write that fails keeps the earlier picture whole, leaves nothing half written beside it,
// says why, and still removes the snapshot camera, which would otherwise draw on every frame.
TEST_F(SnapshotTest, AFailedWriteKeepsTheEarlierPictureAndSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path path = expected_path(64, 64);
    struct Case {
        const char* name;
        rlim_t file_size_limit;  // 0: none
        fs::path in_the_way;     // made a folder (or, for the Screenshots folder, a file) first
        std::string reason;
    };
    // The earlier picture keeps its name; the next one would have been "_2". (A folder at a
    // picture's name is passed by like any name that is taken.)
    const fs::path next = path.parent_path() / (path.stem().string() + "_2.png");
    const Case cases[] = {
        {"a file size limit, as a full disk", 100, {}, "File too large"},
        {"a file where the Screenshots folder goes", 0, screenshots(), "Not a directory"},
    };
    auto& snapshot = SceneObject::create("Holder").add_component<ObjectSnapshot>();
    auto& pot = make_box("Pot", {0, 1.5f, 0}, Color::green(), Layers::kModel);
    Material& paint = *pot.get_component<MeshRenderer>()->shared_material();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(screenshots());
        paint.set_color(Color::green());
        snapshot.TakeSnapshot({64, 64});  // the earlier, good picture
        const std::vector<std::uint8_t> good = read(path);
        if (c.in_the_way == screenshots()) fs::remove_all(screenshots()), std::ofstream(screenshots()) << "x";
        h_.log().clear();

        paint.set_color(Color::blue());
        std::string message;
        auto take = [&] {
            try {
                snapshot.TakeSnapshot({64, 64});
            } catch (const InvalidOperationError& error) {
                message = error.what();
            }
        };
        if (c.file_size_limit != 0) with_file_size_limit(c.file_size_limit, take);
        else take();

        EXPECT_EQ(message, "The snapshot could not be written to " + (c.in_the_way.empty() ? next : path).string() +
                               ": " + c.reason);
        EXPECT_TRUE(h_.log().texts().empty()) << "no \"Took screenshot\" for a picture that is not there";
        if (c.in_the_way.empty()) {
            EXPECT_EQ(read(path), good) << "the earlier picture, whole";
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(screenshots()))
                names.push_back(entry.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{path.filename().string()}) << "no temporary left";
        } else {
            EXPECT_TRUE(fs::exists(c.in_the_way)) << "what was in the way is left alone";
            if (fs::is_directory(c.in_the_way)) {
                EXPECT_TRUE(fs::is_empty(c.in_the_way));
            }
        }
        EXPECT_FALSE(snapshot.localGO) << "the snapshot camera is removed after a failure too";
        EXPECT_EQ(SceneObject::find("SnapshotCamera"), nullptr);
    }
    fs::remove_all(screenshots());
    h_.step();
}

}  // namespace
