/*
 * Turns the texts of the context records into small numbers, so that entries can be sorted by
 * context without comparing texts. The constructor sorts the records by text, writes that order to
 * one work file, derives the ranks from it, and writes those to a second work file, which it holds
 * as a member. The order has to come first, because equal texts are recognized only by lying next
 * to each other in it.
 */
#include "sorting/context_ranks.h"

#include <limits>

#include "fileset/index_file.h"
#include "sorting/sort_screen.h"

namespace faunarc {
namespace {

using ContextKey = KeyRecord<longest_context>;

constexpr SortScreen ranking_screen{1, "CONTEXT RANKING REQUIRES ", "PASS(ES)"};

// Bytes that the text does not fill stay 0, so a text sorts before any longer one that begins with
// it.
ContextKey key_of(std::string_view text) {
    ContextKey key;
    for (std::size_t place = 0; place < text.size(); ++place) {
        key.set_byte(place, static_cast<unsigned char>(text[place]));
    }
    return key;
}

/// The records, counted from 0, in the order of their texts.
std::vector<std::uint32_t> rank_contexts(const ContextFile& contexts, Stream& order_file) {
    // No entry can refer to a record beyond these.
    const std::size_t count =
        std::min<std::size_t>(contexts.count(), std::numeric_limits<RecordNumber>::max());
    const std::size_t capacity = batch_capacity(ContextKey::size);
    std::size_t number = 0;
    // The sort numbers records from 0 but contexts.text counts from 1, hence the increment before
    // each read.
    std::vector<std::uint32_t> order = sort_merge(
        count, capacity, [&] { return key_of(contexts.text(++number)); },
        show_sort_screen(ranking_screen, passes_needed(count, capacity)));

    order_file.set_label("Index");
    write_sort_order(order, order_file);
    order_file.close();
    return order;
}

std::vector<std::uint16_t> ranks_from(const std::vector<std::uint32_t>& order,
                                      const ContextFile& contexts) {
    std::vector<std::uint16_t> ranks(order.size());
    // Starts at 1 because the record in place 0 already has rank 0 from the vector; an empty order
    // passes through untouched.
    for (std::size_t place = 1; place < order.size(); ++place) {
        const std::uint32_t record = order[place];
        const std::uint32_t before = order[place - 1];
        const bool same_text = contexts.text(record + 1) == contexts.text(before + 1);
        // Texts B, A, A give the order 1, 2, 0 and so the ranks 2, 0, 0: a repeated text takes
        // over the rank before it, and the next new text skips ahead to its own place.
        ranks[record] = same_text ? ranks[before] : static_cast<std::uint16_t>(place);
    }
    return ranks;
}

void write_context_ranks(const std::vector<std::uint16_t>& ranks, Stream& rank_file) {
    std::vector<std::byte> bytes;
    for (const std::uint16_t rank : ranks) {
        append_number<2>(bytes, rank);
    }
    rank_file.write(bytes);
    rank_file.close();
}

}  // namespace

ContextRanks::ContextRanks(const ContextFile& contexts, const PathTable& paths)
    : rank_file_(paths.file(Directory::work, "CNTXIX.$$2")) {
    WorkFile order_file(paths.file(Directory::work, "CNTXIX.$$1"));
    ranks_ = ranks_from(rank_contexts(contexts, order_file.stream()), contexts);
    write_context_ranks(ranks_, rank_file_.stream());
}

}  // namespace faunarc
