#include "forms/comment.h"

#include "console/files.h"
#include "console/text_file.h"
#include "console/video.h"
#include "fileset/items.h"
#include "platform/editor.h"

namespace faunarc {

std::string comment_scratch_name(const PathTable& paths) {
    return paths.file(Directory::work, "kvrscmt.$$1");
}

std::optional<std::string> enter_comment(const PathTable& paths) {
    const std::string name = comment_scratch_name(paths);
    // A file at the name is the comment to edit, but through a link there, or a second name of
    // another file, the editor would write what may be anybody's file.
    if (is_link(name) || has_other_names(name)) {
        remove_file(name);
    }
    fresh_screen();
    if (!platform::run_editor(name)) {
        return std::nullopt;
    }
    std::optional<Stream> scratch = try_open(name, OpenMode::read);
    if (!scratch) {
        return std::nullopt;
    }
    std::string comment = read_text(*scratch, longest_comment);
    check_comment_length(comment);
    discard_file(name);
    return comment;
}

}  // namespace faunarc
