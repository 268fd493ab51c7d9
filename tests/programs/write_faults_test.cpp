#include <algorithm>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

class WriteFaults : public JobTest {
protected:
    /// An undisturbed run shows how many steps there are to disturb, and how they end.
    void SetUp() override {
        disk.allows = [&](const DiskStep& step) {
            steps.push_back(step);
            return true;
        };
        ASSERT_TRUE(finished(run(job.command, job.script)));
        end = read_folder();
        ASSERT_TRUE(!job.set || read_set(end, *job.set));
        restore_folder(start);
    }

    /// No input has changed, and the set reads as before the run or as after a complete step.
    testing::AssertionResult is_sound(const Folder& folder) const {
        if (!inputs_unchanged(start, folder) || !job.set) {
            return inputs_unchanged(start, folder);
        }
        const std::optional<Bones> found = read_set(folder, *job.set);
        const bool sound = found == read_set(start, *job.set) || found == read_set(end, *job.set) ||
                           (found && std::ranges::count(job.stages, *found) > 0) ||
                           (job.set_is_new && found.value_or(Bones()).empty());
        return testing::AssertionResult(sound) << "the set reads " << testing::PrintToString(found);
    }

    std::vector<DiskStep> steps;
    Folder end;
};

/// What a power cut may leave of a file: its header and the rest each as written or as last synced.
std::vector<std::string> survivals(const std::string& written, const std::string& synced) {
    const auto spliced = [](const std::string& header, const std::string& rest) {
        return header.size() < 4 || rest.size() < 4 ? rest : header.substr(0, 4) + rest.substr(4);
    };
    return {written, synced, spliced(synced, written), spliced(written, synced)};
}

// A kill leaves all that was written. For a power cut, each file is tried in each of its survivals,
// beside all the others as written and as last synced.
TEST_P(WriteFaults, StoppingDeadAtAnyStepLeavesTheSetSound) {
    Folder synced = start;
    int step_number = 0;
    disk.allows = [&](const DiskStep& step) {
        const Folder written = read_folder();
        EXPECT_TRUE(is_sound(written)) << "killed at step " << step_number;
        for (const auto& [name, bytes] : written) {
            if (bytes == synced[name]) {
                continue;
            }
            for (const std::string& survival : survivals(bytes, synced[name])) {
                for (Folder left : {written, synced}) {
                    left[name] = survival;
                    EXPECT_TRUE(is_sound(left)) << name << " at step " << step_number;
                }
            }
        }
        if (step.kind == DiskStep::sync) {
            synced[step.file] = written.at(step.file);
        }
        ++step_number;
        return true;
    };
    EXPECT_TRUE(finished(run(job.command, job.script)));
    if (job.set) {
        EXPECT_NE(read_set(end, *job.set), read_set(start, *job.set));
        EXPECT_EQ(read_set(synced, *job.set), read_set(end, *job.set)) << "not on disk at the end";
    }
}

TEST_P(WriteFaults, AFailureAtAnyStepIsReportedAndLeavesTheSetSound) {
    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        for (const bool stays_full : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(failing) + " on " + steps[failing].file +
                         (stays_full ? " and all after it" : ""));
            restore_folder(start);
            std::size_t step_number = 0;
            disk.allows = [&](const DiskStep& /*step*/) {
                const std::size_t number = step_number++;
                return stays_full ? number < failing : number != failing;
            };
            const Outcome outcome = run(job.command, job.script);
            EXPECT_TRUE(is_sound(read_folder()));
            // A work file that cannot be removed does no harm.
            if (steps[failing].kind != DiskStep::remove) {
                EXPECT_EQ(outcome.status, 2);
                EXPECT_TRUE(outcome.paused_at("File error on") || outcome.paused_at("Cannot open"));
                EXPECT_FALSE(outcome.paused_at("Text File Created.") ||
                             outcome.paused_at("complete."));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, WriteFaults, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
