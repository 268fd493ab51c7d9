/*
 * Constructing a Machine stores its address in a file-wide pointer that machine() dereferences
 * unchecked, so machine() may be called only between that constructor and the destructor, which
 * clears the pointer.
 */
#include "platform/machine.h"

#include <cstdlib>

namespace faunarc::platform {
namespace {

Machine* current_machine = nullptr;

}  // namespace

Machine::Machine(Terminal& its_terminal, Disk& its_disk) : terminal(its_terminal), disk(its_disk) {
    current_machine = this;
}

Machine::~Machine() {
    current_machine = nullptr;
}

Machine& machine() {
    return *current_machine;
}

std::optional<std::string> environment_variable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return value;
    }
    return std::nullopt;
}

}  // namespace faunarc::platform
