#pragma once

#include <optional>
#include <set>
#include <string>

#include "fileset/records.h"
#include "forms/workbench.h"
#include "platform/key.h"

namespace faunarc {

/// The little in which the dialogues of entry and of edit look different.
struct AuxiliaryLook {
    int first_row_to_clear;  ///< After butchery and dental aging.
    std::string (*listed_value)(double);
};

/// The four dialogues behind F1 to F4 for one entry. Each starts from what is held, if anything.
class AuxiliaryForm {
public:
    AuxiliaryForm(Workbench& bench, AuxiliaryLook look, CodeNumber anatomy);

    /// Starts from the data of an entry of this or another Anatomy. Measurements are carried over
    /// by their code texts, and their dialogue names those that have no place any more.
    void hold(AuxiliaryData items, CodeNumber former_anatomy);

    /// Runs the key's dialogue, unless it has none or that has run.
    void run(Key key);

    /// The key of the next kind that is held and has not been through its dialogue.
    std::optional<Key> next_held() const;

    const AuxiliaryData& items() const { return items_; }

    /// Whether the scratch file holds the only copy of a comment that was too long to be taken.
    bool comment_was_refused() const { return comment_was_refused_; }

private:
    void carry_measurements_from(const CodeTable& former_codes);
    void edit_comment();

    Workbench& bench_;
    AuxiliaryLook look_;
    CodeNumber anatomy_;
    AuxiliaryData items_;
    std::string dropped_notice_;
    std::set<Key> done_;
    bool comment_was_refused_ = false;
};

}  // namespace faunarc
