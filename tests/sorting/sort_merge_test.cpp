/*
 * Checks sort_merge against a plain sort of entry numbers, and checks the order in which it
 * reports its phases. Keys are handed over one at a time through a callback, and the result is the
 * list of their positions in sorted order.
 */
#include "sorting/sort_merge.h"

#include <gtest/gtest.h>

#include <random>

namespace faunarc {
namespace {

TEST(SortMerge, EqualsANaiveSortWithLaterBatchesFirstAmongEqualKeys) {
    std::mt19937 random(2);
    for (const std::uint32_t capacity : {1, 2, 7, 64}) {
        // The largest count is merged in ranges of keys side by side, where the cores allow.
        for (const std::uint32_t count : {0, 1, 7, 8, 64, 65, 500, 70001}) {
            std::vector<std::array<unsigned, 6>> keys(count);
            for (auto& key : keys) {
                // Only twelve different keys can occur, so larger counts are full of ties.
                key[0] = random() % 2 * 200;
                key[3] = static_cast<unsigned>(random() % 3);
                key[5] = random() % 2 * 255;
            }
            std::vector<std::uint32_t> expected(count);
            std::iota(expected.begin(), expected.end(), 0);
            // Subtracting the batch puts later batches first: seven equal keys in batches of 2
            // give 6, 4, 5, 2, 3, 0, 1.
            std::ranges::sort(expected, {}, [&](std::uint32_t number) {
                return std::tuple(keys[number], count - number / capacity, number);
            });

            auto next = keys.begin();
            const auto next_key = [&] {
                KeyRecord<6> record;
                for (std::size_t place = 0; place < 6; ++place) {
                    record.set_byte(place, (*next)[place]);
                }
                ++next;
                return record;
            };
            EXPECT_EQ(sort_merge(count, capacity, next_key, [](SortPhase, int) {}), expected)
                << count << " in batches of " << capacity;
        }
    }
}

TEST(SortMerge, ReportsEachPhaseOfEachPass) {
    std::string phases;
    sort_merge(
        5, 2, [] { return KeyRecord<1>(); },
        [&](SortPhase phase, int pass) {
            phases += (phase == SortPhase::sorting ? " S" : " M") + std::to_string(pass);
        });
    // Batches of 2, 2 and 1 are each merged as soon as sorted, except the first, which has nothing
    // to merge with.
    EXPECT_EQ(phases, " S1 S2 M2 S3 M3");
}

}  // namespace
}  // namespace faunarc
