#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sorting/sort_merge.h"

namespace faunarc {

/// How many whole blocks of 64 KB lie between the program and the top of memory.
int free_memory_blocks();

/// Ends the program with the message, and status 1, when there is not even one.
void require_sort_memory(
    const std::string& message = "Sorting Program Requires a Minimum of 192k.");

/// How many records of the size are sorted at a time.
std::size_t batch_capacity(std::size_t record_size);

/// How one kind of sort announces itself.
struct SortScreen {
    int first_row_to_clear;
    std::string_view before_passes;
    std::string_view after_passes;
};

/// Draws the box that announces the passes, and gives what keeps it up to date.
SortProgress show_sort_screen(const SortScreen& texts, int passes);

}  // namespace faunarc
