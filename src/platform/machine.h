#pragma once

#include <optional>
#include <string>

#include "platform/disk.h"
#include "platform/terminal.h"

namespace faunarc::platform {

/// Memory is counted in paragraphs of 16 bytes; a program's own data begins at this one.
constexpr int data_segment = 0x1000;

/// The one seam between the programs and the world. While it exists it is the machine().
class Machine {
public:
    Machine(Terminal& its_terminal, Disk& its_disk);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine();

    Terminal& terminal;
    Disk& disk;
    int memory_kb = 640;
};

Machine& machine();

/// The value of an environment variable, if it is set.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace faunarc::platform
