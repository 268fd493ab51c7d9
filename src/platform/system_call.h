#pragma once

#include <cerrno>
#include <system_error>

namespace faunarc::platform {

/// Throws the reason for which a system call has just failed.
[[noreturn]] inline void throw_system_error() {
    throw std::system_error(errno, std::generic_category());
}

/// Passes on the result of a system call, unless that reports a failure.
template <typename Result>
Result checked(Result result) {
    if (result < 0) {
        throw_system_error();
    }
    return result;
}

}  // namespace faunarc::platform
