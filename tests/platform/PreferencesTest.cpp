/*
 * Runs the static Prefs calls on a store in memory to check defaults, stored types and keys that
 * differ only in case.
 */
#include <gtest/gtest.h>

#include "platform/Preferences.h"

using namespace engine;

TEST(Prefs, ReadsDefaultsAndTypedValues) {
    MemoryPreferenceStore store;
    Prefs::install(&store);
    EXPECT_EQ(Prefs::getInt("P", 7), 7);
    Prefs::setInt("P", 3);
    Prefs::setString("p", "x");
    EXPECT_EQ(Prefs::getInt("P", 0), 3);
    EXPECT_EQ(Prefs::getString("p", ""), "x");
    // A key stored with another type reads as absent.
    EXPECT_EQ(Prefs::getFloat("P", 1.5f), 1.5f);
    // Detaches the local store before it goes out of scope.
    Prefs::install(nullptr);
}
