/*
 * Asks on a boxed menu where the tables go and hands back an open Output that holds a Printout, a
 * Worksheet or a DifFile. The device is asked first; choosing a file leads on to the format and
 * then to the name, so no file is opened until those questions are answered. The caller has to
 * close what it gets.
 */
#include "tabulate/output.h"

#include "console/keys.h"
#include "console/prompts.h"
#include "console/video.h"

namespace faunarc::tabulate {
namespace {

// Each value is the letter of its menu key, so the letter that comes back is cast straight to a
// format.
enum class OutputFormat : char { text = 'S', worksheet = 'L', dif = 'D' };

constexpr Label name_labels[] = {
    {8, 17, Style::normal, "The output will be placed into a text file."},
    include_the_path,
    extensions_appended,
};

void show_menu_box(std::string_view instruction) {
    clear_from_row(6);
    draw_box({7, 15, 22, 65}, Style::normal);
    put_text_at(8, 18, instruction);
}

OutputFormat choose_output_format(bool offer_dif) {
    show_menu_box("Press the key for the desired output format.");
    put_labels({
        {15, 22, Style::key, "S"},
        {15, 23, Style::bright, "  Standard ASCII Format."},
        {17, 22, Style::key, "L"},
        {17, 23, Style::bright, "  Lotus 1-2-3 Worksheet (.WKS File)."},
    });
    if (offer_dif) {
        put_labels({
            {19, 22, Style::key, "D"},
            {19, 23, Style::bright, "  DIF (Data Interchange Format."},
        });
    }
    // D is passed only along with its menu line. lay_out takes whatever is no Worksheet for a
    // Printout, and would throw on a DifFile.
    return static_cast<OutputFormat>(choose_letter(offer_dif ? "SLD" : "SL"));
}

Output open_output_file(const PathTable& paths, OutputFormat format) {
    const std::string name =
        paths.file(Directory::output,
                   ask_name_or_quit(banner, {.labels = name_labels, .role = FileRole::output}));
    switch (format) {
    case OutputFormat::worksheet:
        return Worksheet(open_or_exit(name + ".WKS", OpenMode::replace));
    case OutputFormat::dif:
        return DifFile(Printout::to_file(name + ".DIF"));
    default:
        return Printout::to_file(name + ".DAT");
    }
}

}  // namespace

Output choose_output_device(const PathTable& paths, bool offer_dif) {
    show_menu_box("Press the key for the desired output device.");
    switch (ask_output_device(22)) {
    case OutputDevice::printer:
        return Printout::to_printer();
    case OutputDevice::file:
        return open_output_file(paths, choose_output_format(offer_dif));
    default:
        return Printout::to_screen();
    }
}

}  // namespace faunarc::tabulate
