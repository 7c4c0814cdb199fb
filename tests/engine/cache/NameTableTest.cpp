// The cache's name table against an ordered map through many inserts and erases: every
// name stays findable however the probe runs were shifted by erasing.
#include "engine/cache/NameTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Applies the same inserts and erases to the table and to a std::map for three rounds, each
// starting from what the last one left, then compares size, lookups and iteration.
TEST(NameTable, AgreesWithAMapThroughInsertsAndErases) {
    NameTable<int> table;
    std::map<std::string, int> reference;
    auto name = [](int i) { return "screen\\scene_" + std::to_string(i % 37) + "\\object_" + std::to_string(i); };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1500; ++i) {
            // 7919 shares no factor with 2000, so each round inserts 1500 different names; adding
            // round to the value shows whether a surviving name was overwritten.
            int k = (i * 7919 + round * 131) % 2000;
            table.Insert(name(k), std::make_unique<int>(k + round));
            reference[name(k)] = k + round;
        }
        for (int i = 0; i < 900; ++i) {
            int k = (i * 104729 + round * 17) % 2000;
            // Absent names are tried too: in round 0, i = 1 gives k = 729, which was not inserted,
            // so both sides must be false.
            EXPECT_EQ(table.Erase(name(k)), reference.erase(name(k)) == 1);
        }
        ASSERT_EQ(table.Size(), reference.size());
        for (int k = 0; k < 2000; ++k) {
            auto it = reference.find(name(k));
            int* found = table.Find(name(k));
            ASSERT_EQ(found != nullptr, it != reference.end()) << name(k);
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
        // The count catches an entry skipped or visited twice, which the comparison by key would
        // let pass.
        size_t visited = 0;
        table.ForEach([&](const std::string& key, int& value) {
            ++visited;
            EXPECT_EQ(reference.at(key), value);
        });
        EXPECT_EQ(visited, reference.size());
    }
    EXPECT_EQ(table.Find(""), nullptr);
    EXPECT_FALSE(table.Erase("none"));
}
