/*
 * Checks that notation written into a pattern reads back unchanged.
 */
#include "support/rig.hpp"
#include <gtest/gtest.h>
TEST(Rig, Works)
{
    rig r;
    EXPECT_EQ(events_of(r.pattern(0, "*60@0-96 B0:7:1@5")), "*60@0-96 B0:7:1@5");
}
