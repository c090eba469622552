/*
 * MessagePump(25) answers Due(now) with true on its first call and then only when at least 25 time
 * units have passed since the last true answer. Every false answer leaves that reference time
 * where it was.
 */
#include "message_pump.h"

#include <gtest/gtest.h>

TEST(MessagePump, RunsAtMostOncePerInterval) {
    MessagePump pump(25);
    struct Step {
        int64_t now;
        bool due;
    };
    // Traced: 1000 is the first call, so true; 1001 and 1024 are 1 and 24 past it, so false; 1025
    // is 25 past, so true; 1030 is 5 past, so false; 1100 is 75 past, so true; the repeated 1100
    // is 0 past, so false.
    const Step steps[] = {{1000, true},  {1001, false}, {1024, false}, {1025, true},
                          {1030, false}, {1100, true},  {1100, false}};
    for (const auto& step : steps) EXPECT_EQ(pump.Due(step.now), step.due) << step.now;
}

TEST(MessagePump, FirstCallRunsEvenAtTimeZero) {
    MessagePump pump(25);
    // A first call at time 0 still counts, so the first run does not depend on the clock's value.
    EXPECT_TRUE(pump.Due(0));
    EXPECT_FALSE(pump.Due(0));
}
