// The roll's settings table: its fields, in order, cover the settings block of 385 bytes.
#include <gtest/gtest.h>

#include "roll/roll_settings.h"

namespace {

TEST(RollSettingsTable, CoversTheBlockWithoutGapOrOverlap) {
    uint16_t at = roll::roll_settings_start;
    for (const SettingsField& f : roll::roll_settings_fields) {
        EXPECT_EQ(f.offset, at) << f.name;
        at = uint16_t(at + f.width);
    }
    EXPECT_EQ(at, roll::roll_settings_end);
    EXPECT_EQ(roll::roll_settings_size, 385);
}

} // namespace
