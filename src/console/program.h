#pragma once

#include <span>
#include <string>

namespace faunarc {

/// The words of the command line after the program's name.
using Arguments = std::span<const std::string>;

using Program = void (*)(Arguments);

/// How a program ended: 0 as it should, 1 out of memory, 2 on any other failure, 3 at the end of
/// its input, and 128 plus the signal when it was told to stop.
struct Ending {
    int status = 0;
    std::string complaint;  ///< For standard error, in UTF-8.
};

/// Runs a program on the machine in place. This is the one way out: a fatal error is shown here.
Ending run_to_end(Program program, Arguments arguments);

/// Runs a program on the real terminal and disk, and gives its exit status.
int run_program(Program program, int argc, char** argv);

}  // namespace faunarc
