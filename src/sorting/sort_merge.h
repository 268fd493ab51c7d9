#pragma once

#include <algorithm>
#include <array>
#include <bit>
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

    bool operator<(const KeyRecord& other) const { return words_ < other.words_; }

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

    bool operator<(const Record& other) const { return key < other.key; }
};

/// A stable sort, byte by byte from the last. A batch is small enough to stay in the processor's
/// cache, where this is several times faster than comparing.
template <typename Key>
void sort_batch(std::vector<Record<Key>>& batch, std::vector<Record<Key>>& spare) {
    spare.resize(batch.size());
    for (std::size_t place = Key::size; place-- > 0;) {
        std::array<std::uint32_t, 256> starts{};
        for (const Record<Key>& record : batch) {
            ++starts[record.key.byte(place)];
        }
        if (std::ranges::find(starts, batch.size()) != starts.end()) {
            continue;  // The same in every key.
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), 0U);
        for (const Record<Key>& record : batch) {
            spare[starts[record.key.byte(place)]++] = record;
        }
        batch.swap(spare);
    }
}

}  // namespace sort_merge_detail

/// The numbers 0 to count - 1 in the order of their keys, which next_key gives one after another.
/// Equal keys keep their order within a batch; between batches the later batch comes first.
template <typename NextKey>
std::vector<std::uint32_t> sort_merge(std::size_t count, std::size_t batch_capacity,
                                      NextKey next_key, const SortProgress& progress) {
    using Record = sort_merge_detail::Record<decltype(next_key())>;

    // Batches are laid down from the back, so that a stable merge puts the later one first.
    std::vector<Record> records(count);
    std::vector<typename std::vector<Record>::iterator> run_starts{records.end()};
    std::vector<Record> batch;
    std::vector<Record> spare;
    std::uint32_t number = 0;

    const int passes = passes_needed(count, batch_capacity);
    for (int pass = 1; pass <= passes; ++pass) {
        progress(SortPhase::sorting, pass);
        batch.resize(std::min<std::size_t>(batch_capacity, count - number));
        std::ranges::generate(batch, [&] { return Record{next_key(), number++}; });
        sort_merge_detail::sort_batch(batch, spare);
        run_starts.push_back(std::copy_backward(batch.begin(), batch.end(), run_starts.back()));

        if (pass > 1) {
            progress(SortPhase::merging, pass);
        }
        // Only runs of like length are merged until the last pass: merging each batch into all
        // before it would cost the square of their number.
        const std::size_t runs_to_keep = pass == passes ? 1 : std::popcount(unsigned(pass));
        while (run_starts.size() > runs_to_keep + 1) {
            const auto newest = run_starts.rbegin();
            std::inplace_merge(newest[0], newest[1], newest[2]);
            run_starts.erase(run_starts.end() - 2);
        }
    }

    std::vector<std::uint32_t> order(count);
    std::ranges::transform(records, order.begin(), &Record::number);
    return order;
}

}  // namespace faunarc
