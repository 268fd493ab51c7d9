/*
 * Keeps a run from replacing an existing output with what is left of an input that was cut short;
 * the first such input ends it with a damage report.
 */
#include "fileset/salvage.h"

#include "console/files.h"

namespace faunarc {

void claim_salvage_output(std::initializer_list<const SetFile*> inputs,
                          const std::string& output_name) {
    if (!file_exists(output_name)) {
        return;
    }
    for (const SetFile* input : inputs) {
        if (input->cut_short()) {
            input->report_damage(
                "it is shorter than its header says, and what is whole of it is saved only where "
                "no file is: " +
                output_name + " is there");
        }
    }
}

}  // namespace faunarc
