/*
 * Paints a program's banner in a fixed order: the box is drawn with its inside cleared, so the
 * labels have to come after it.
 */
#include "console/banner.h"

#include "console/video.h"

namespace faunarc {

void show_banner(const Banner& banner) {
    fresh_screen();
    draw_box(banner.box, Style::key, Inside::cleared);
    put_labels({
        {2, banner.text_column, banner.title_style, banner.title},
        {3, banner.text_column, Style::key, "Records and tabulates animal bones"},
        {4, banner.text_column, Style::key, "Version " FAUNARC_VERSION ", " FAUNARC_RELEASE_DATE},
    });
}

}  // namespace faunarc
