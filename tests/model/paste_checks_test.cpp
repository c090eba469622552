/*
 * Tests that PasteChecks judges clipboard text against the model without changing it, and keeps
 * its verdicts until Invalidate and the next Check. Both paste commands stay off before the first
 * Check.
 */
#include "paste_checks.h"

#include <gtest/gtest.h>

#include "db_fixtures.h"
#include "reporter.h"

namespace {

TEST(PasteChecks, VerdictsHoldUntilTheClipboardChanges) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = {Row("Мира", "1", 0, 0, "0100000000000001", true)};
    PasteChecks checks;
    EXPECT_FALSE(checks.PasteEnabled()) << "nothing is known before the first check";
    EXPECT_FALSE(checks.PasteKeyEnabled(true));

    checks.Check(model, "0100000000000001\t\r\n");
    EXPECT_TRUE(checks.Known());
    EXPECT_FALSE(checks.PasteEnabled());
    EXPECT_TRUE(checks.PasteKeyEnabled(true));
    EXPECT_FALSE(checks.PasteKeyEnabled(false)) << "keys need an address to go under";
    EXPECT_EQ(model.Rows.size(), 1u) << "a check adds nothing";

    // Invalidate forgets the verdicts until the next Check, which Checks then counts as the
    // second.
    checks.Invalidate();
    EXPECT_FALSE(checks.PasteKeyEnabled(true));
    checks.Check(model, "");
    EXPECT_TRUE(checks.PasteEnabled()) << "the empty text is well formed";
    EXPECT_TRUE(checks.PasteKeyEnabled(true));
    EXPECT_EQ(checks.Checks(), 2);
}

}  // namespace
