#include <gtest/gtest.h>

#include "game/gallery/export_files.h"

namespace {

// The desktop keeps exports in the data folder; the browser hands them to its downloads, and
// the message after an export sends the player where the files are.
TEST(ExportMessage, NamesWhereThisPlatformPutsTheFiles) {
#ifdef __EMSCRIPTEN__
    EXPECT_EQ(Gallery::WhereTheExportWent(), "to Downloads");
#else
    EXPECT_EQ(Gallery::WhereTheExportWent(), "to the Exports folder");
#endif
}

}  // namespace
