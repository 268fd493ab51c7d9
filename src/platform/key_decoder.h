#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/key.h"

namespace faunarc::platform {

struct DecodedKey {
    Key key;
    std::size_t length;  ///< How many bytes it took.
};

/// The key with which the bytes begin, in any of the forms that the usual terminals send, or
/// nothing when only further bytes can tell. A whole sequence is always exactly one key.
std::optional<DecodedKey> decode_key(std::string_view bytes);

/// The key that bytes on which decode_key could not decide stand for when no more follow.
DecodedKey decode_unfinished_key(std::string_view bytes);

}  // namespace faunarc::platform
