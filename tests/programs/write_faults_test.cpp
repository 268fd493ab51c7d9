#include <algorithm>
#include <set>
#include <utility>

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

    /// No input has changed, and the set reads as before the run or as after a complete step. A
    /// set left mid-replacement is judged as the next program finds it, once the run is over.
    testing::AssertionResult is_sound(const Folder& folder) const {
        if (!inputs_unchanged(start, folder) || !job.set) {
            return inputs_unchanged(start, folder);
        }
        if (left_mid_replacement(folder)) {
            mid_replacements_.insert(folder);
            return testing::AssertionSuccess();
        }
        const std::optional<Bones> found = read_set(folder, *job.set);
        const bool sound =
            found &&
            (found == read_set(start, *job.set) || found == read_set(end, *job.set) ||
             std::ranges::count(job.stages, *found) > 0 || (job.set_is_new && found->empty()));
        return testing::AssertionResult(sound) << "the set reads " << testing::PrintToString(found);
    }

    /// Whether the data file of the set reads as a new one that has taken its name unfinished.
    bool left_mid_replacement(const Folder& folder) const {
        const std::string data_name = job.set->name + ".F~" + job.set->designator;
        return folder.contains(data_name) && folder.at(data_name).starts_with("****");
    }

    /// Each set left mid-replacement must be finished by the next program that opens it, to the
    /// old set or the new one, whole.
    void expect_finished_when_opened() {
        disk.allows = [](const DiskStep& /*step*/) { return true; };
        at_each_key = nullptr;
        for (const Folder& left : std::exchange(mid_replacements_, {})) {
            restore_folder(left);
            run("index -1" + job.set->name + " -2~", "");
            const Folder opened = read_folder();
            EXPECT_FALSE(left_mid_replacement(opened)) << "left unfinished";
            EXPECT_TRUE(is_sound(opened));
        }
    }

    /// After a power cut, besides, each other output is whole, as before the run or as after it.
    /// Only the printer, which takes its lines as they come, may be found empty when it is new.
    testing::AssertionResult is_sound_after_power_cut(const Folder& folder) const {
        if (testing::AssertionResult sound = is_sound(folder); !sound) {
            return sound;
        }
        const auto as_in = [](const Folder& files, const std::string& name) {
            return files.contains(name) ? std::optional(files.at(name)) : std::nullopt;
        };
        for (const auto& [name, bytes] : end) {
            const std::optional<std::string> found = as_in(folder, name);
            const bool new_printer = name == "prn" && !start.contains(name);
            if (is_set_file(name) || found == bytes || found == as_in(start, name) ||
                (new_printer && found == "")) {
                continue;
            }
            return testing::AssertionFailure()
                   << name << " reads " << testing::PrintToString(found);
        }
        return testing::AssertionSuccess();
    }

    /// Whether a power cut now would leave all that the run wrote, and nothing that it removed
    /// but work files: those that come and go within the run, and the sorted order that a table
    /// uses up, which is checked against its set when it is read.
    testing::AssertionResult kept_all(const Folder& folder) const {
        for (const auto& [name, bytes] : end) {
            if (!folder.contains(name) || folder.at(name) != bytes) {
                return testing::AssertionFailure() << name << " is not on the disk";
            }
        }
        for (const auto& [name, bytes] : folder) {
            if (start.contains(name) && !end.contains(name) && !name.starts_with("TMP~")) {
                return testing::AssertionFailure() << name << " is still on the disk";
            }
        }
        return testing::AssertionSuccess();
    }

    bool is_set_file(const std::string& name) const {
        return job.set && name.starts_with(job.set->name + ".") && !name.ends_with(".COD");
    }

    std::vector<DiskStep> steps;
    Folder end;

private:
    mutable std::set<Folder> mid_replacements_;
};

/// What a power cut may leave of a file: its header and the rest each as written or as last synced.
std::vector<std::string> survivals(const std::string& written, const std::string& synced) {
    const auto spliced = [](const std::string& header, const std::string& rest) {
        return header.size() < 4 || rest.size() < 4 ? rest : header.substr(0, 4) + rest.substr(4);
    };
    return {written, synced, spliced(synced, written), spliced(written, synced)};
}

// A kill leaves all that was written. A power cut leaves what was synced, under the names that the
// folder had at its last sync or under those it has now; and each file is tried in each of its
// survivals, beside all the others as written and as last synced.
TEST_P(WriteFaults, StoppingDeadAtAnyStepLeavesTheSetSound) {
    disk.settle();
    int step_number = 0;
    disk.allows = [&](const DiskStep& /*step*/) {
        const Folder written = read_folder();
        const Folder synced = disk.names_without_bytes();
        EXPECT_TRUE(is_sound(written)) << "killed at step " << step_number;
        EXPECT_TRUE(is_sound_after_power_cut(disk.power_cut())) << "cut at step " << step_number;
        EXPECT_TRUE(is_sound_after_power_cut(synced)) << "names only, at step " << step_number;
        for (const auto& [name, bytes] : written) {
            if (!synced.contains(name) || bytes == synced.at(name)) {
                continue;
            }
            for (const std::string& survival : survivals(bytes, synced.at(name))) {
                for (Folder left : {written, synced}) {
                    left[name] = survival;
                    EXPECT_TRUE(is_sound(left)) << name << " at step " << step_number;
                }
            }
        }
        ++step_number;
        return true;
    };
    // What the user has been shown done is done, once the program waits for a key: a set that
    // reads is the set that a power cut leaves, and an output that reads as it will at the end is
    // on the disk.
    at_each_key = [&] {
        const Folder kept = disk.power_cut();
        if (const std::optional<Bones> written = job.set ? read_set(*job.set) : std::nullopt) {
            EXPECT_EQ(read_set(kept, *job.set), written)
                << "not on the disk at step " << step_number;
        }
        const Folder written = read_folder();
        for (const auto& [name, bytes] : end) {
            const bool finished = written.contains(name) && written.at(name) == bytes &&
                                  !(start.contains(name) && start.at(name) == bytes);
            EXPECT_TRUE(!finished || (kept.contains(name) && kept.at(name) == bytes))
                << name << " is not on the disk at step " << step_number;
        }
    };
    EXPECT_TRUE(finished(run(job.command, job.script)));
    if (job.set) {
        EXPECT_NE(read_set(end, *job.set), read_set(start, *job.set));
    }
    EXPECT_TRUE(kept_all(disk.power_cut())) << "at the end";
    expect_finished_when_opened();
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
            // Whichever program began the finishing of a new set, the run that made it or a later
            // one, a set that it leaves half replaced is the new one, and the message says so.
            if (job.set && left_mid_replacement(read_folder())) {
                EXPECT_TRUE(contains(outcome.complaint,
                                     "The new set is in place; the next program to open it "
                                     "finishes it."));
            }
            expect_finished_when_opened();
            // A work file that cannot be removed does no harm, nor a write-back that never began.
            const DiskStep::Kind kind = steps[failing].kind;
            if (kind == DiskStep::remove || kind == DiskStep::write_back) {
                continue;
            }
            if (!job.warning.empty()) {
                EXPECT_TRUE(finished(outcome));
                EXPECT_TRUE(outcome.paused_at(job.warning));
            } else {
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
