#pragma once

// The pottery screen with a pot shaped, a little shorter, painted and fired, as the gallery
// keeps it; and exact comparisons of what is kept.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/paint/paintable.h"
#include "game/gallery/gallery_folder.h"
#include "game/gallery/gallery_keeper.h"
#include "tests/game/scenes/screen_fixture.h"

namespace gallery_test {

using namespace screen_test;
using Gallery::GalleryFolder;
using Gallery::KeptPot;
using GameViews::PotState;

struct KeptPotTest : ScreenTest {
    static GameViews::PotteryPrototype& pot() { return *view()._Model; }
    static Gallery::GalleryKeeper& keeper() { return *object("GalleryKeeper").get_component<Gallery::GalleryKeeper>(); }

    // Presses the clay along its height, squashes it once from above, paints two splats
    // (one over the seam), bakes it and enters the reward, where the keeper keeps it.
    void fire_a_pot() {
        for (int i = 0; i < 60; ++i) pot().UpdateControlTransform({1.0f, 0.4f + 0.035f * static_cast<float>(i), 0}, {}, false);
        pot().UpdateControlTransform({0.0f, 3.5f, 0}, {}, false);
        auto& paint = *object("Pot").get_component<Paintable>();
        paint.paint({0.25f, 0.6f}, Color(0.9f, 0.1f, 0.1f, 1), 40, 0.6f);
        paint.paint({0.99f, 0.8f}, Color(0.1f, 0.2f, 0.9f, 1), 30, 0.5f);
        GameViews::ModelViewAccess::ChangeStage(view(), ModelViewStage::Baking2);
        GameViews::ModelViewAccess::ChangeStage(view(), ModelViewStage::Reward);
    }
};

// Floats compared bit for bit: the gallery must give back exactly what it was given.
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace gallery_test
