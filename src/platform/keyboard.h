#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/key.h"

namespace faunarc::platform {

/// The keys that arrive on standard input, kept in order until they are taken.
class Keyboard {
public:
    /// Waits until something arrives, a signal comes or the time (if any) is over.
    void listen(std::optional<std::chrono::milliseconds> time);

    /// Listens, but throws away what arrives.
    void ignore(std::optional<std::chrono::milliseconds> time);

    bool has_key() const { return !pending_.empty(); }
    bool has_ended() const { return ended_; }

    /// Takes the next key, waiting briefly for the rest of one that has begun. Needs has_key().
    Key take_key();

private:
    std::string receive(std::optional<std::chrono::milliseconds> time);
    bool receive_rest_of_key();

    std::string pending_;
    bool ended_ = false;
};

}  // namespace faunarc::platform
