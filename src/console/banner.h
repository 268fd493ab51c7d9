#pragma once

#include <string_view>

#include "console/labels.h"

namespace faunarc {

constexpr Box banner_box{1, 15, 5, 65};

/// What sets one program's banner apart from the others.
struct Banner {
    std::string_view title;
    Style title_style = Style::title;
    Box box = banner_box;
    int text_column = 18;
};

/// A fresh screen with the banner on rows 1 to 5.
void show_banner(const Banner& banner);

}  // namespace faunarc
