#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <span>
#include <vector>

namespace faunarc {

/// A key of up to so many bytes that compares as those bytes do, unsigned. What is appended
/// beyond its size does not count.
template <std::size_t Size>
class KeyRecord {
public:
    static constexpr std::size_t size = Size;

    /// Sets a byte that is still 0.
    void set_byte(std::size_t place, unsigned value) {
        if (place < Size) {
            words_[place / 4] |= (value & 0xFF) << shift_of(place);
        }
    }

    unsigned byte(std::size_t place) const { return words_[place / 4] >> shift_of(place) & 0xFF; }

    /// Whether this key comes before the other, or is equal and wins the tie. Without a branch,
    /// since which of two records comes first is as unforeseeable as the data.
    bool precedes(const KeyRecord& other, bool wins_a_tie) const {
        std::uint64_t before = wins_a_tie ? 1 : 0;
        for (std::size_t word = words_.size(); word-- > 0;) {
            // A smaller word decides for, a larger one against, and an equal one leaves it to the
            // words after it: the doubled words differ by 2 or more, or by what the bit says.
            before = static_cast<std::uint64_t>((std::uint64_t{words_[word]} << 1 | (1 - before)) <
                                                (std::uint64_t{other.words_[word]} << 1 | 1));
        }
        return before != 0;
    }

private:
    static constexpr std::size_t shift_of(std::size_t place) { return 24 - 8 * (place % 4); }

    std::array<std::uint32_t, (Size + 3) / 4> words_{};
};

enum class SortPhase { sorting, merging };

/// Told as each phase of each pass, counted from 1, begins.
using SortProgress = std::function<void(SortPhase, int pass)>;

/// One pass for each batch, and one even for nothing.
constexpr int passes_needed(std::size_t count, std::size_t batch_capacity) {
    return static_cast<int>(
        std::max<std::size_t>((count + batch_capacity - 1) / batch_capacity, 1));
}

namespace sort_merge_detail {

template <typename Key>
struct Record {
    Key key;
    std::uint32_t number;
};

/// A stable sort, byte by byte from the last. A batch is small enough to stay in the processor's
/// cache, where this is several times faster than comparing. Moving records changes no byte's
/// count, so one reading of the batch counts them all.
template <typename Key>
void sort_batch(std::span<Record<Key>> batch, std::vector<Record<Key>>& spare) {
    std::vector<std::array<std::uint32_t, 256>> starts(Key::size);
    for (const Record<Key>& record : batch) {
        for (std::size_t place = 0; place < Key::size; ++place) {
            ++starts[place][record.key.byte(place)];
        }
    }
    spare.resize(batch.size());
    std::span<Record<Key>> from = batch;
    std::span<Record<Key>> to = spare;
    for (std::size_t place = Key::size; place-- > 0;) {
        if (std::ranges::find(starts[place], batch.size()) != starts[place].end()) {
            continue;  // The same in every key.
        }
        std::exclusive_scan(starts[place].begin(), starts[place].end(), starts[place].begin(), 0U);
        for (const Record<Key>& record : from) {
            to[starts[place][record.key.byte(place)]++] = record;
        }
        std::swap(from, to);
    }
    if (from.data() != batch.data()) {
        std::ranges::copy(from, batch.begin());
    }
}

/// The numbers of sorted runs that lie one after another, merged in one go: a later run comes
/// first among equal keys. A tree of losers finds each next record in a comparison per level.
template <typename Key>
std::vector<std::uint32_t> merge_runs(std::span<const Record<Key>> records,
                                      std::span<const std::size_t> run_ends) {
    struct Run {
        const Record<Key>* next;
        const Record<Key>* end;
    };
    const std::size_t runs = run_ends.size();
    std::vector<Run> heads;
    for (std::size_t start = 0; const std::size_t end : run_ends) {
        heads.push_back({records.data() + start, records.data() + end});
        start = end;
    }
    // Whether the head of the first run comes before that of the second; an empty run never does.
    const auto beats = [&](std::size_t first, std::size_t second) {
        const Run& one = heads[first];
        const Run& other = heads[second];
        if (one.next == one.end || other.next == other.end) {
            return other.next == other.end && one.next != one.end;
        }
        return one.next->key.precedes(other.next->key, first > second);
    };

    // Node 0 holds the winner, the others the loser of the match there; runs are the leaves.
    constexpr std::size_t vacant = SIZE_MAX;
    std::vector<std::size_t> tree(runs, vacant);
    const auto play_upwards = [&](std::size_t run, bool filling) {
        for (std::size_t node = (run + runs) / 2; node > 0; node /= 2) {
            if (filling && tree[node] == vacant) {
                tree[node] = run;
                return;
            }
            const std::size_t held = tree[node];
            const bool held_wins = beats(held, run);
            tree[node] = held_wins ? run : held;
            run = held_wins ? held : run;
        }
        tree[0] = run;
    };
    for (std::size_t run = 0; run < runs; ++run) {
        play_upwards(run, true);
    }

    std::vector<std::uint32_t> order(records.size());
    for (std::uint32_t& number : order) {
        const std::size_t winner = tree[0];
        number = heads[winner].next++->number;
        play_upwards(winner, false);
    }
    return order;
}

}  // namespace sort_merge_detail

/// The numbers 0 to count - 1 in the order of their keys, which next_key gives one after another.
/// Equal keys keep their order within a batch; between batches the later batch comes first.
template <typename NextKey>
std::vector<std::uint32_t> sort_merge(std::size_t count, std::size_t batch_capacity,
                                      NextKey next_key, const SortProgress& progress) {
    using Record = sort_merge_detail::Record<decltype(next_key())>;

    std::vector<Record> records(count);
    std::vector<std::size_t> run_ends;
    std::vector<Record> spare;
    std::uint32_t number = 0;

    const int passes = passes_needed(count, batch_capacity);
    for (int pass = 1; pass <= passes; ++pass) {
        progress(SortPhase::sorting, pass);
        const std::span batch = std::span(records).subspan(
            number, std::min<std::size_t>(batch_capacity, count - number));
        std::ranges::generate(batch, [&] { return Record{next_key(), number++}; });
        sort_merge_detail::sort_batch(batch, spare);
        run_ends.push_back(number);
        if (pass > 1) {
            progress(SortPhase::merging, pass);
        }
    }
    spare = {};
    return sort_merge_detail::merge_runs<decltype(next_key())>(records, run_ends);
}

}  // namespace faunarc
