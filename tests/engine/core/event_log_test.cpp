// Events, the log and its capture, the application's data folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(Event, ListenersRunInTheOrderAddedOnASnapshotOfTheList) {
    Event<int> event;
    std::vector<std::string> calls;
    // Zero stands for "not added yet" and keeps b from adding the late listener again if it runs
    // once more.
    ListenerId late = 0;
    event.add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ListenerId b = event.add([&](int v) {
        calls.push_back("b" + std::to_string(v));
        if (late == 0)
            late = event.add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    event.invoke(1);
    EXPECT_THAT(calls, ElementsAre("a1", "b1")) << "added during the call: next time";
    // The first removal finds the id and the second reports that it is already gone.
    EXPECT_TRUE(event.remove(b));
    EXPECT_FALSE(event.remove(b));
    // With b removed, the listener added during the first call now runs after a, so this call adds
    // "a2" and "late2".
    event.invoke(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2", "late2"));
    EXPECT_THROW(event.add(nullptr), ArgumentAbsentError);
}

TEST(Event, AListenerErrorEndsTheCall) {
    Event<> event;
    int after = 0;
    event.add([] { throw IndexError("no such colour"); });
    event.add([&] { ++after; });
    // The listener's exception leaves invoke with its own type, and the second listener is never
    // reached.
    EXPECT_THROW(event.invoke(), IndexError);
    EXPECT_EQ(after, 0);
}

TEST(Log, ACaptureSeesExactLinesWithTheirLevels) {
    // Echo is a setting shared by the whole process, so the old value is kept here and put back
    // after the capture has ended.
    bool echo = Log::echo();
    Log::set_echo(false);
    {
        LogCapture capture;
        Log::info("FB Init Started.");
        Log::info("Took screenshot to: {}", "/tmp/x.png");
        Log::error("SafeClearDir failed! path = {} with err = {}", "/nope", "denied");
        // With no arguments the text is taken as it is, so a literal {} needs no escaping.
        Log::warning("braces {} stay when nothing is formatted");
        EXPECT_THAT(capture.texts(),
                    ElementsAre("FB Init Started.", "Took screenshot to: /tmp/x.png",
                                "SafeClearDir failed! path = /nope with err = denied",
                                "braces {} stay when nothing is formatted"));
        // Asking for one level leaves out the others: the warning and both info lines are absent.
        EXPECT_THAT(capture.texts(LogLevel::Error),
                    ElementsAre("SafeClearDir failed! path = /nope with err = denied"));
        EXPECT_EQ(capture.count("FB Init Started."), 1);
    }
    Log::set_echo(echo);
}

TEST(Application, TheDataFolderComesFromTheSettingOrTheEnvironment) {
    const char* saved = std::getenv("POTTERY_DATA");
    // Copied before the variable is changed, because the pointer from getenv may no longer hold
    // the old text after setenv or unsetenv.
    std::string saved_value = saved ? saved : "";
    std::string dir = ::testing::TempDir() + "pottery-data-test";

    Application::set_data_folder_name("pottery", "POTTERY_DATA");
    // Drops a path set earlier, which would otherwise win over the environment.
    Application::reset_data_path();
    // The trailing slash is there on purpose: the path read back must come without it.
    setenv("POTTERY_DATA", (dir + "/env/").c_str(), 1);
    EXPECT_EQ(Application::data_path(), dir + "/env");
    Application::set_data_path(dir + "/set");
    EXPECT_EQ(Application::data_path(), dir + "/set");
    // Without this reset the path set above would still be returned, and the XDG fallback would
    // not be reached.
    Application::reset_data_path();
    unsetenv("POTTERY_DATA");
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    // With POTTERY_DATA unset, the folder name is appended to XDG_DATA_HOME.
    EXPECT_EQ(Application::data_path(), dir + "/xdg/pottery");

    if (saved) setenv("POTTERY_DATA", saved_value.c_str(), 1);
    Application::set_data_folder_name("game");
}

}  // namespace
}  // namespace engine
