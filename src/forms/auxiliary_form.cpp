/*
 * Holds the auxiliary data of one entry while the user goes through the dialogues for dental
 * aging, butchery, measurements and the comment. Data of an existing entry is put in with hold,
 * before any dialogue runs; next_held then names the dialogues still due, and run carries each out
 * and replaces the held items with its result. The set of finished keys links the two: a key that
 * has run is neither offered nor run again.
 */
#include "forms/auxiliary_form.h"

#include <utility>

#include "console/errors.h"
#include "forms/code_sets.h"
#include "forms/comment.h"
#include "forms/form.h"
#include "forms/measurements.h"

namespace faunarc {

AuxiliaryForm::AuxiliaryForm(Workbench& bench, AuxiliaryLook look, CodeNumber anatomy)
    : bench_(bench), look_(look), anatomy_(anatomy) {}

void AuxiliaryForm::hold(AuxiliaryData items, CodeNumber former_anatomy) {
    items_ = std::move(items);
    const CodeTable& former_codes = bench_.codes.measurements_of(former_anatomy);
    // Compares addresses, not contents: two anatomies that share one table object keep their
    // measurements untouched.
    if (&former_codes != &bench_.codes.measurements_of(anatomy_)) {
        carry_measurements_from(former_codes);
    }
}

void AuxiliaryForm::carry_measurements_from(const CodeTable& former_codes) {
    // The list is emptied as it is read, so that the measurements that still have a code can be
    // recorded into it afresh.
    for (const Measurement& former : std::exchange(items_.measurements, {})) {
        const std::string text = former_codes.code(former.code);
        if (const auto code = bench_.codes.measurements_of(anatomy_).find_code(text)) {
            record_measurement(items_.measurements, {*code, former.stored});
        } else {
            // Two dropped codes "AA" and "BB" give "Dropped, not codes of this anatomy: AA BB".
            dropped_notice_ +=
                dropped_notice_.empty() ? "Dropped, not codes of this anatomy: " : " ";
            dropped_notice_ += text;
        }
    }
}

void AuxiliaryForm::run(Key key) {
    if (!done_.insert(key).second) {
        return;
    }
    switch (key) {
    case Key::f1:
        items_.dental_aging =
            enter_dental_aging(bench_, anatomy_, items_.dental_aging, look_.first_row_to_clear);
        break;
    case Key::f2:
        items_.butchery = enter_butchery(bench_, items_.butchery, look_.first_row_to_clear);
        break;
    case Key::f3:
        items_.measurements =
            enter_measurements({bench_.codes.measurements_of(anatomy_), bench_.caliper,
                                look_.listed_value, dropped_notice_},
                               items_.measurements);
        break;
    case Key::f4:
        edit_comment();
        break;
    default:
        break;
    }
}

void AuxiliaryForm::edit_comment() {
    try {
        // Without a comment from the dialogue, the one already held stays.
        if (std::optional<std::string> comment = enter_comment(bench_.paths)) {
            items_.comment = std::move(comment);
        }
    } catch (const LimitReached& limit) {
        comment_was_refused_ = true;
        show_warning(std::string(limit.what()) +
                     (items_.comment ? " NOT FILED: OLD COMMENT KEPT" : " COMMENT NOT FILED"));
    }
}

std::optional<Key> AuxiliaryForm::next_held() const {
    // The order here is the order in which the dialogues are offered, with the comment before the
    // measurements. A notice alone makes F3 due, or the user would not learn that all measurements
    // were dropped.
    const std::pair<Key, bool> kinds[] = {
        {Key::f1, !items_.dental_aging.empty()},
        {Key::f2, !items_.butchery.empty()},
        {Key::f4, items_.comment.has_value()},
        {Key::f3, !items_.measurements.empty() || !dropped_notice_.empty()},
    };
    for (const auto& [key, held] : kinds) {
        if (held && !done_.contains(key)) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace faunarc
