#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/stream.h"
#include "fileset/context.h"
#include "selection/ranges.h"

namespace faunarc::recontext {

constexpr std::size_t most_criterion_ranges = 50;

/// Every context in one of the ranges becomes the new context.
struct Criterion {
    std::string new_context;
    std::vector<ContextRange> replaced;
};

/// Rewrites those records of the copy that match in the original, so criteria never chain.
void apply_context_criterion(const Criterion& criterion, const ContextFile& original,
                             ContextFile& copy);

void write_context_criterion(const Criterion& criterion, Stream& file);

/// All the criteria of a file. One that cannot be taken as it is written ends the program.
std::vector<Criterion> read_context_criteria(const std::string& file_name);

}  // namespace faunarc::recontext
