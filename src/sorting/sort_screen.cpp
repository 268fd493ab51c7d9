/*
 * Works out how many records fit in a batch from the free memory, and shows the progress of a sort
 * in a box. The pass count drawn there comes from that batch size, and the function returned with
 * the box updates it as passes begin.
 */
#include "sorting/sort_screen.h"

#include "console/cached_file.h"
#include "console/errors.h"
#include "console/format.h"
#include "console/labels.h"
#include "console/video.h"
#include "console/waiting.h"
#include "platform/machine.h"

namespace faunarc {
namespace {

void show_pass(SortPhase phase, int pass) {
    const std::string_view activity =
        phase == SortPhase::sorting ? "SORTING PASS " : "MERGING PASS ";
    // Both activities are 13 characters long, so the number at column 38 follows directly and each
    // text fully covers the other.
    put_labels({{12, 25, Style::key, activity}, {12, 38, Style::key, format_int(pass)}});
    attend();
}

}  // namespace

int free_memory_blocks() {
    constexpr int paragraphs_per_block = 0x1000;
    const int far_base = platform::data_segment + program_paragraphs;
    // Memory that ends below the program counts as none, and a part block is dropped: 0x2FFF
    // paragraphs make 2 blocks.
    return std::max(memory_top() - far_base, 0) / paragraphs_per_block;
}

void require_sort_memory(const std::string& message) {
    if (free_memory_blocks() == 0) {
        throw OutOfMemory(message, {12, 10});
    }
}

std::size_t batch_capacity(std::size_t record_size) {
    constexpr std::size_t largest_batch = 24000;
    // Each block holds whole records only. For 12-byte keys that is 5461, so 4 blocks allow 21844
    // records, while 5 would allow 27305 and are held to 24000.
    return std::min(free_memory_blocks() * (65535 / record_size), largest_batch);
}

SortProgress show_sort_screen(const SortScreen& texts, int passes) {
    clear_from_row(texts.first_row_to_clear);
    hide_cursor();
    draw_box({8, 15, 14, 55}, Style::key, Inside::cleared);
    std::string count = format_int(passes);
    // Pads the count to three characters, so that the text after it starts in the same column for
    // 7 as for 120.
    count += repeated(' ', 3 - std::ssize(count));
    put_label(
        {10, 17, Style::key, std::string(texts.before_passes) + count.append(texts.after_passes)});
    return show_pass;
}

}  // namespace faunarc
