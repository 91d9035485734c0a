// Sequences: steps one after another with their delays, start values read at each step's
// turn, completions on the right frames, kills, and what append refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dial.h"
#include "engine/core/errors.h"
#include "engine/testing/harness.h"
#include "engine/tween/sequence.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Harness;
using tween_testing::Dial;

TEST(Sequence, StepsFollowEachOtherAndADelayIsPartOfItsStepsPlace) {
    // A: delay 0.2, 0.3 long; B: 0.5 long. A moves from 0.2 s to 0.5 s, B from 0.5 s to 1 s.
    struct Case {
        double frame_time;
        // Frame numbers counted from 1. The start is the first frame whose time reaches the delay,
        // so at 0.15 s a frame A starts on frame 2 (0.3 s), not on frame 1.
        std::uint64_t a_starts, a_ends, b_ends;
        float b_on_its_first_frame;  // the part of the frame after A's end is B's
    };
    // With 0.15 s frames A is due at 0.5 s but ends on frame 4, at 0.6 s. The 0.1 s left over is a
    // fifth of B's half second, so B already stands at 2 on that frame, and it ends on frame 7, at
    // 1.05 s. With 1/60 s frames nothing is left over and B starts at 0.
    for (Case c : {Case{1.0 / 60.0, 12, 30, 60, 0.0f}, Case{0.15, 2, 4, 7, 2.0f}}) {
        Harness h(c.frame_time);
        Dial a;
        Dial b;
        std::vector<std::string> done;
        auto note = [&](std::string what) {
            // The text is copied into the callback because the parameter is gone by the time it
            // runs, and the frame number is read at the moment of completion.
            return [&, what] { done.push_back(what + "@" + std::to_string(Time::frame_count())); };
        };
        Sequence sequence =
            Sequence::create()
                .append(a.to(10.0f, 0.3f).set_delay(0.2f).on_complete(note("A")))
                .append(b.to(10.0f, 0.5f).set_ease(Ease::Linear).on_complete(note("B")))
                .on_complete(note("sequence"));
        EXPECT_FLOAT_EQ(sequence.duration(), 1.0f);
        h.step(static_cast<int>(c.a_ends));
        EXPECT_EQ(a.first_write_frame, c.a_starts);
        EXPECT_EQ(b.first_write_frame, c.a_ends);
        EXPECT_NEAR(b.value, c.b_on_its_first_frame, 1e-4f);
        // Stops one frame short of B's end to show that the sequence does not finish early; the
        // further five frames would reveal a completion that ran twice.
        h.step(static_cast<int>(c.b_ends - c.a_ends) - 1);
        EXPECT_TRUE(sequence.is_active());
        h.step(5);
        EXPECT_THAT(done,
                    ElementsAre("A@" + std::to_string(c.a_ends), "B@" + std::to_string(c.b_ends),
                                "sequence@" + std::to_string(c.b_ends)))
            << c.frame_time;
        EXPECT_FALSE(sequence.is_active());
    }
}

TEST(Sequence, AStepReadsItsStartValueWhenItsTurnComes) {
    Harness h;
    Dial dial;
    Sequence::create()
        .append(dial.to(5.0f, 0.5f))
        .append(dial.to(10.0f, 0.5f).set_ease(Ease::Linear));
    // Frame 45 is halfway through the second step, which began at 5 where the first one ended,
    // hence 7.5. A start value read at the time of appending would have been 0 and would give 5
    // here.
    h.step(45);
    EXPECT_NEAR(dial.value, 7.5f, 1e-4f);
    h.step(15);
    EXPECT_EQ(dial.value, 10.0f);
}

TEST(Sequence, KillStopsTheStepsOrCompletesThoseStillToComeInOrder) {
    for (bool complete : {false, true}) {
        Harness h;
        Dial a, b, c;
        std::vector<std::string> done;
        Tween first =
            a.to(10.0f, 1.0f).set_ease(Ease::Linear).on_complete([&] { done.push_back("A"); });
        Sequence sequence = Sequence::create()
                                .append(first)
                                .append(b.to(20.0f, 1.0f).on_complete([&] { done.push_back("B"); }))
                                .append(c.to(30.0f, 1.0f).on_complete([&] { done.push_back("C"); }))
                                .on_complete([&] { done.push_back("sequence"); });
        // Half a second in, A is halfway through its linear second and B and C have not begun.
        // That leaves A at 5 after a plain kill, while a completing kill brings the three to 10,
        // 20 and 30, 60 in all.
        h.step(30);
        sequence.kill(complete);
        // Two more seconds, well past the time B would have begun, so a step that outlived the
        // kill would show in the writes or the completions.
        h.step(120);
        EXPECT_FALSE(sequence.is_active());
        EXPECT_FALSE(first.is_active());
        if (complete) {
            EXPECT_THAT(done, ElementsAre("A", "B", "C", "sequence"));
            EXPECT_EQ(a.value + b.value + c.value, 60.0f);
        } else {
            EXPECT_TRUE(done.empty());
            EXPECT_NEAR(a.value, 5.0f, 1e-4f);
            EXPECT_EQ(b.writes + c.writes, 0);
        }
    }
}

TEST(Sequence, AppendTakesOnlyTweensThatHaveNotRun) {
    Harness h;
    Dial dial;
    Tween ran = dial.to(1.0f, 1.0f);
    Tween taken = dial.to(1.0f, 1.0f);
    Sequence first = Sequence::create().append(taken);
    // One frame is enough to make the first tween one that has run. The second already belongs to
    // a sequence, which alone rules it out for another.
    h.step();
    EXPECT_THROW(Sequence::create().append(ran), InvalidOperationError);
    EXPECT_THROW(Sequence::create().append(taken), InvalidOperationError);
    EXPECT_THROW(Sequence::create().append(Tween()), ArgumentAbsentError);
    // A sequence that has ended takes no more steps, even if it never had one. It is filled only
    // after the frame on which it ended, so the tween passed to it is fresh and cannot be the
    // cause of the throw.
    Sequence empty = Sequence::create();
    h.step();
    EXPECT_FALSE(empty.is_active()) << "nothing to play: over on its first frame";
    EXPECT_THROW(empty.append(dial.to(1.0f, 1.0f)), InvalidOperationError);
}

}  // namespace
}  // namespace engine
