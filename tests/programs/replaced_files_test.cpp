#include <algorithm>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

/// A run that replaces files which are already there.
struct Replacing {
    std::string name;
    std::string command;
    std::string script;
    std::vector<std::string> outputs;

    /// Inputs that make the run fail when they read as written in place and never finished, in
    /// some after the outputs are begun.
    std::vector<std::string> unfinished_inputs;

    /// The keys up to the last question, where the run is left with Esc or ended.
    std::string to_last_question;
    bool esc_leaves = true;
};

void PrintTo(const Replacing& run, std::ostream* out) {
    *out << run.name;
}

const std::string ranges = "A\\Z,,BOS\\SUS," + repeat(",", 8);
const std::string recoding = "SUS,BOS," + repeat(",", 9);

// At combine's last question, for the next input, Esc ends the list as RETURN does.
const Replacing replacing_runs[] = {
    {"Subselect",
     "subselect -1SITE",
     "A," + ranges,
     {"SITE.F~A"},
     {"SITE.CT~"},
     "A,A\\Z,,BOS\\SUS"},
    {"Tabselect", "tabselect #nSITE #1 $fpick $m", "", {"SITE.F~$"}, {"SITE.CT~"}},
    {"Recode", "recode -1SITE", "2codes,A,", {"SITE.F~A"}, {"SITE.F~~", "SITE.CT~"}, "2codes,A"},
    {"CodeCriteria", "recode -1SITE", "1" + recoding + "new,", {"NEW.CR~"}, {}, "1" + recoding},
    {"Recontext",
     "recontext",
     "2contexts,site,alt,",
     {"ALT.CT~"},
     {"SITE.CT~"},
     "2contexts,site,alt"},
    {"ContextCriteria", "recontext", "1new,X,A\\Z,,,", {"NEW.CR~"}, {}, "1new"},
    {"Index", "index -1SITE -2~", "ix,1234567 ", {"IX.IX~"}, {"SITE.CT~"}, "ix,123456"},
    {"Tabsort", "tabsort #nSITE #cALT", "91,", {"TMP~~~~~.IX~"}, {"ALT.CT~"}, "9"},
    {"Compact", "compact", "site,,,old,", {"OLD."}, {"SITE.CT~"}, "site,,,old"},
    {"CombineOverwrite", "combine", "old,Osite,,,,", {"OLD."}, {"SITE.CT~"}, "old,Osite,,,", false},
    {"Listing", "entry -1SITE -2~", "RFraw,{Esc}{Esc}", {"RAW.PRN"}, {"SITE.CT~"}, "RFraw"},
    {"Totals",
     "entry -1SITE -2~",
     "TFtotals,ix,{Esc}{Esc}",
     {"TOTALS.PRN"},
     {"SITE.CT~"},
     "TFtotals,ix"},
    {"Text", "tabulate #nSITE $a", "FSout, ", {"OUT.DAT"}, {"SITE.CT~"}, "FSout"},
    {"Worksheet", "tabulate #nSITE $a", "FLout, ", {"OUT.WKS"}, {"SITE.CT~"}, "FLout"},
    {"Dif", "tabulate #nSITE", "FDout, ", {"OUT.DIF"}, {"SITE.CT~"}, "FDout"},
};

class ReplacedFiles : public Sandbox, public testing::WithParamInterface<Replacing> {
protected:
    ReplacedFiles() {
        write_job_folder(job.command);
        for (const std::string& output : job.outputs) {
            if (!output.ends_with('.') && !exists(output)) {
                write_file(output, "Old output.\r\n");
            }
        }
        start = read_folder();
    }

    /// The outputs hold their old bytes, and no file of their names is left beside them.
    testing::AssertionResult outputs_as_before() const { return outputs_as_in(start); }

    testing::AssertionResult outputs_as_in(const Folder& expected) const {
        const Folder now = read_folder();
        for (const auto& [name, bytes] : now) {
            if (is_output(name) && (!expected.contains(name) || expected.at(name) != bytes)) {
                return testing::AssertionFailure() << name << " has changed or is new";
            }
        }
        for (const auto& [name, bytes] : expected) {
            if (is_output(name) && !now.contains(name)) {
                return testing::AssertionFailure() << name << " is gone";
            }
        }
        return testing::AssertionSuccess();
    }

    bool is_output(const std::string& name) const {
        return std::ranges::any_of(
            job.outputs, [&](const std::string& output) { return name.starts_with(output); });
    }

    const Replacing& job = GetParam();
    Folder start;
};

TEST_P(ReplacedFiles, ARunThatIsRefusedOrLeftKeepsTheOldFiles) {
    const Outcome whole = run(job.command, job.script);
    ASSERT_TRUE(finished(whole));
    ASSERT_FALSE(outputs_as_before()) << "the run must replace something";

    if (!job.unfinished_inputs.empty()) {
        restore_folder(start);
        for (const std::string& input : job.unfinished_inputs) {
            patch_file(input, 0, "****");
        }
        const Outcome refused = run(job.command, job.script);
        EXPECT_TRUE(failed_with(refused, ""));
        EXPECT_TRUE(outputs_as_before()) << "refused";
    }
    if (!job.to_last_question.empty()) {
        if (job.esc_leaves) {
            restore_folder(start);
            run(job.command, job.to_last_question + "{Esc}{Esc}{Esc}");
            EXPECT_TRUE(outputs_as_before()) << "left with Esc";
        }
        restore_folder(start);
        const Outcome interrupted = run(job.command, job.to_last_question);
        EXPECT_NE(interrupted.status, 0);
        EXPECT_TRUE(outputs_as_before()) << "interrupted";
    }
}

// Up to the rename that puts it in place, the old file stands; after it, the new one.
TEST_P(ReplacedFiles, AFailedWriteAtAnyStepKeepsTheOldFilesAndIsReported) {
    std::vector<DiskStep> steps;
    disk.allows = [&](const DiskStep& step) {
        steps.push_back(step);
        return true;
    };
    ASSERT_TRUE(finished(run(job.command, job.script)));
    const Folder end = read_folder();
    const auto first_rename = std::ranges::find_if(steps, [&](const DiskStep& step) {
        return step.kind == DiskStep::rename && is_output(step.file);
    });
    ASSERT_NE(first_rename, steps.end());
    const auto committed_at = static_cast<std::size_t>(first_rename - steps.begin());

    // Once, or at every step of its kind from there on, as on a disk whose renames stop working.
    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        for (const bool sticks : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(failing) + " on " + steps[failing].file +
                         (sticks ? " and every one of its kind after it" : ""));
            restore_folder(start);
            std::size_t step_number = 0;
            disk.allows = [&](const DiskStep& step) {
                const std::size_t number = step_number++;
                return sticks ? number < failing || step.kind != steps[failing].kind
                              : number != failing;
            };
            const Outcome outcome = run(job.command, job.script);
            if (steps[failing].kind == DiskStep::remove ||
                steps[failing].kind == DiskStep::sync_directory) {
                // A work file that cannot be removed does no harm, nor a folder that cannot be
                // synced.
                EXPECT_TRUE(outputs_as_before() || outputs_as_in(end));
                continue;
            }
            EXPECT_EQ(outcome.status, 2);
            if (failing <= committed_at) {
                EXPECT_TRUE(outputs_as_before());
                continue;
            }
            // From the first rename on, a set is the new one: the next program to open it finishes
            // what the run could not, and the message says so.
            if (const std::string& set = job.outputs.front(); set.ends_with('.')) {
                EXPECT_TRUE(outcome.paused_at("The new set is in place") ||
                            outcome.paused_at("The set holds this run all the same"));
                disk.allows = [](const DiskStep& /*step*/) { return true; };
                run("index -1" + set.substr(0, set.size() - 1) + " -2~", "");
            }
            EXPECT_TRUE(outputs_as_in(end));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplacedFiles, testing::ValuesIn(replacing_runs));

}  // namespace
}  // namespace faunarc::test
