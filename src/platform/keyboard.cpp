#include "platform/keyboard.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/key_decoder.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace faunarc::platform {
namespace {

using namespace std::chrono_literals;

// Esc must answer at once, but the tail of a sequence that a slow line tore apart must never be
// taken for typed text.
constexpr auto patience_after_escape = 30ms;
constexpr auto patience_inside_key = 500ms;

}  // namespace

void Keyboard::listen(std::optional<std::chrono::milliseconds> time) {
    pending_ += receive(time);
}

void Keyboard::ignore(std::optional<std::chrono::milliseconds> time) {
    receive(time);
}

Key Keyboard::take_key() {
    std::optional<DecodedKey> decoded = decode_key(pending_);
    while (!decoded) {
        decoded = receive_rest_of_key() ? decode_key(pending_) : decode_unfinished_key(pending_);
    }
    pending_.erase(0, decoded->length);
    return decoded->key;
}

std::string Keyboard::receive(std::optional<std::chrono::milliseconds> time) {
    if (ended_ || !wait_for_input_or_signal(STDIN_FILENO, time)) {
        return {};
    }
    std::string bytes(256, '\0');
    ssize_t count = 0;
    int failure = 0;
    {
        // Another job may have taken the terminal since the program last looked: a read would then
        // stop it there (SIGTTIN) with its screen up. Held back, the read fails instead, and the
        // program sees whose the terminal is.
        const HeldBack input_cannot_stop(SIGTTIN);
        count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
        failure = count < 0 ? errno : 0;
    }
    // Held back, SIGTTIN makes the read fail with EIO where another job held the terminal at that
    // moment; by now a fg may have given it back, so whose it is now tells nothing. Only a
    // terminal that has gone ends the keys.
    const bool not_ours_now = failure == EIO && !tty_has_gone();
    ended_ = count == 0 || (failure != 0 && failure != EINTR && failure != EAGAIN && !not_ours_now);
    bytes.resize(count > 0 ? count : 0);
    return bytes;
}

bool Keyboard::receive_rest_of_key() {
    const std::size_t before = pending_.size();
    if (wait_for_input(STDIN_FILENO, before == 1 ? patience_after_escape : patience_inside_key)) {
        listen(0ms);
    }
    return pending_.size() > before;
}

}  // namespace faunarc::platform
