// The record of an entry as format 1 writes it stays readable: a later game must read the
// pots kept by this one.

#include <gmock/gmock.h>

#include "game/gallery/entry_files.h"

namespace {

using Gallery::KeptPot;

TEST(EntryRecord, AFormatOneRecordReadsAsItWasWritten) {
    // Written by this game's first gallery, byte for byte.
    const char* kFormatOne =
        R"({"kind":"pottery gallery entry","version":1,"madeUnixMs":1798900205123,"made":"2027-01-02 14:30 UTC",)"
        R"("yScale":0.9900000095367432,"clay":{"metallic":1.0,"glossiness":0.44999998807907104,"glossMapScale":)"
        R"(0.30000001192092896},"fired":true,"glaze":{"r":1.0,"g":0.949999988079071,"b":0.8600000143051147,"a":)"
        R"(0.3499999940395355}})";
    KeptPot pot;
    Gallery::DecodeRecord(kFormatOne, pot);
    EXPECT_EQ(pot.madeUnixMs, 1798900205123);
    EXPECT_EQ(pot.state.yScale, 0.99f);
    EXPECT_EQ(pot.state.metallic, 1.0f);
    EXPECT_EQ(pot.state.glossiness, 0.45f);
    EXPECT_EQ(pot.state.glossMapScale, 0.3f);
    EXPECT_TRUE(pot.state.fired);
    EXPECT_EQ(pot.state.glaze.g, 0.95f);
    EXPECT_EQ(pot.state.glaze.a, 0.35f);
    EXPECT_EQ(Gallery::EncodeRecord(pot), kFormatOne) << "this game still writes format 1 the same way";
}

TEST(EntryRecord, ValuesOutsideTheirRangeAreDamage) {
    KeptPot pot;
    pot.state.yScale = -1.0f;
    EXPECT_THROW(
        {
            try {
                Gallery::DecodeRecord(Gallery::EncodeRecord(pot), pot);
            } catch (const Gallery::EntryError& e) {
                EXPECT_STREQ(e.what(), "pot.json says yScale is -1, outside 0.01 to 100");
                throw;
            }
        },
        Gallery::EntryError);
}

}  // namespace
