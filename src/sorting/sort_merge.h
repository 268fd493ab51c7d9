#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <numeric>
#include <span>
#include <system_error>
#include <thread>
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

    /// A key that comes after all others or, if it equals one, is ranked after it.
    static KeyRecord beyond_all() {
        KeyRecord record;
        record.words_.fill(~std::uint32_t{0});
        return record;
    }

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

    /// Exchanges the two keys when told to, without a branch.
    void exchange_if(bool exchange, KeyRecord& other) {
        const std::uint32_t mask = 0U - (exchange ? 1U : 0U);
        for (std::size_t word = 0; word < words_.size(); ++word) {
            const std::uint32_t difference = (words_[word] ^ other.words_[word]) & mask;
            words_[word] ^= difference;
            other.words_[word] ^= difference;
        }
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
    std::array<std::array<std::uint32_t, 256>, Key::size> starts{};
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

/// How many cores a job of so many parts that need nothing of each other may use at once.
inline std::size_t workers_for(std::size_t parts) {
    constexpr std::size_t most_workers = 4;
    const std::size_t cores = std::max(std::thread::hardware_concurrency(), 1U);
    return std::min({parts, cores, most_workers});
}

/// Does part(index, worker) for every index below the count, on so many workers at once, the
/// calling thread being worker 0. What a part throws is thrown here once all have stopped.
template <typename Part>
void side_by_side(std::size_t count, std::size_t workers, const Part& part) {
    std::atomic<std::size_t> next = 0;
    std::vector<std::exception_ptr> failures(workers);
    const auto work = [&](std::size_t worker) {
        try {
            for (std::size_t index = next++; index < count; index = next++) {
                part(index, worker);
            }
        } catch (...) {
            failures[worker] = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> others;
    try {
        for (std::size_t worker = 1; worker < workers; ++worker) {
            others.emplace_back(work, worker);
        }
    } catch (const std::system_error&) {
        // With fewer workers, then: the parts go to whoever is free.
    }
    work(0);
    for (std::thread& other : others) {
        other.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

/// Sorts each run by itself, several at a time where the processor has the cores.
template <typename Key>
void sort_runs(std::span<Record<Key>> records, std::span<const std::size_t> run_ends) {
    const std::size_t workers = workers_for(run_ends.size());
    std::vector<std::vector<Record<Key>>> spares(workers);
    side_by_side(run_ends.size(), workers, [&](std::size_t run, std::size_t worker) {
        const std::size_t start = run == 0 ? 0 : run_ends[run - 1];
        sort_batch(records.subspan(start, run_ends[run] - start), spares[worker]);
    });
}

/// Sorted runs, merged into the numbers of their records: a later run comes first among equal
/// keys. A tree of losers finds each next record in a comparison per level.
template <typename Key>
void merge_into(std::span<const std::span<const Record<Key>>> runs,
                std::span<std::uint32_t> order) {
    const std::size_t count = runs.size();
    std::vector<const Record<Key>*> heads;
    for (const std::span<const Record<Key>> run : runs) {
        heads.push_back(run.data());
    }

    // The key at the head of a run, and the run counted from 1: a later run wins a tie. A run
    // that is done plays beyond all keys as run 0, and wins nothing.
    struct Contender {
        Key key;
        std::size_t run;

        bool beats(const Contender& other) const {
            return key.precedes(other.key, run > other.run);
        }

        void exchange_if(bool exchange, Contender& other) {
            key.exchange_if(exchange, other.key);
            const std::size_t difference =
                (run ^ other.run) & (std::size_t{0} - (exchange ? 1 : 0));
            run ^= difference;
            other.run ^= difference;
        }
    };
    // The runs are read in turns, too many at once for the processor to see where each goes, so
    // each asks for its records some way ahead.
    constexpr std::size_t records_ahead = 32;
    const auto head_of = [&](std::size_t run) {
        const std::size_t next = heads[run] - runs[run].data();
        if (next + records_ahead < runs[run].size()) {
            __builtin_prefetch(&runs[run][next + records_ahead]);
        }
        return next == runs[run].size() ? Contender{Key::beyond_all(), 0}
                                        : Contender{heads[run]->key, run + 1};
    };

    // Node 0 holds the winner, the others the loser of the match there; runs are the leaves. The
    // matches are played without a branch, with the contender that goes on up kept at hand: which
    // one wins is as unforeseeable as the data.
    std::vector<Contender> tree(count);
    std::vector<bool> held(count);
    for (std::size_t run = 0; run < count; ++run) {
        Contender contender = head_of(run);
        std::size_t node = (run + count) / 2;
        for (; node > 0 && held[node]; node /= 2) {
            tree[node].exchange_if(tree[node].beats(contender), contender);
        }
        tree[node] = contender;
        held[node] = true;
    }

    for (std::uint32_t& number : order) {
        const std::size_t winner = tree[0].run - 1;
        number = heads[winner]++->number;
        Contender contender = head_of(winner);
        for (std::size_t node = (winner + count) / 2; node > 0; node /= 2) {
            tree[node].exchange_if(tree[node].beats(contender), contender);
        }
        tree[0] = contender;
    }
}

/// The numbers of sorted runs that lie one after another, merged. On several cores each merges
/// the records of one range of keys, bounded by keys of the first run: equal keys, whose order
/// is the runs', are never parted.
template <typename Key>
std::vector<std::uint32_t> merge_runs(std::span<const Record<Key>> records,
                                      std::span<const std::size_t> run_ends) {
    std::vector<std::span<const Record<Key>>> runs;
    for (std::size_t start = 0; const std::size_t end : run_ends) {
        runs.push_back(records.subspan(start, end - start));
        start = end;
    }
    constexpr std::size_t fewest_records_to_share = 65536;
    const std::size_t workers =
        records.size() < fewest_records_to_share ? 1 : workers_for(runs.size());

    // Where each range begins in each run: the first record that does not come before its bound.
    std::vector<std::vector<std::size_t>> starts(workers + 1,
                                                 std::vector<std::size_t>(runs.size()));
    for (std::size_t run = 0; run < runs.size(); ++run) {
        starts[workers][run] = runs[run].size();
    }
    for (std::size_t range = 1; range < workers; ++range) {
        const Key& bound = runs.front()[runs.front().size() * range / workers].key;
        for (std::size_t run = 0; run < runs.size(); ++run) {
            starts[range][run] = static_cast<std::size_t>(
                std::ranges::partition_point(
                    runs[run],
                    [&](const Record<Key>& record) { return record.key.precedes(bound, false); }) -
                runs[run].begin());
        }
    }

    std::vector<std::uint32_t> order(records.size());
    side_by_side(workers, workers, [&](std::size_t range, std::size_t /*worker*/) {
        std::vector<std::span<const Record<Key>>> parts;
        std::size_t place = 0;
        for (std::size_t run = 0; run < runs.size(); ++run) {
            const std::size_t first = starts[range][run];
            parts.push_back(runs[run].subspan(first, starts[range + 1][run] - first));
            place += first;
        }
        std::size_t size = 0;
        for (const std::span<const Record<Key>> part : parts) {
            size += part.size();
        }
        merge_into<Key>(parts, std::span(order).subspan(place, size));
    });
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
    std::uint32_t number = 0;

    const int passes = passes_needed(count, batch_capacity);
    for (int pass = 1; pass <= passes; ++pass) {
        progress(SortPhase::sorting, pass);
        const std::span batch = std::span(records).subspan(
            number, std::min<std::size_t>(batch_capacity, count - number));
        std::ranges::generate(batch, [&] { return Record{next_key(), number++}; });
        run_ends.push_back(number);
        if (pass > 1) {
            progress(SortPhase::merging, pass);
        }
    }
    sort_merge_detail::sort_runs<decltype(next_key())>(records, run_ends);
    return sort_merge_detail::merge_runs<decltype(next_key())>(records, run_ends);
}

}  // namespace faunarc
