#include <algorithm>
#include <cstdlib>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

/// Each case is seeded by its number, so a longer sweep repeats a shorter one and goes on.
unsigned sweep_length() {
    const char* const cases = std::getenv("FAUNARC_SWEEP");
    return cases != nullptr ? std::stoi(cases) : 40;
}

class BadInput : public JobTest {
protected:
    void begin_case(unsigned number) {
        std::seed_seq seed(job.name.begin(), job.name.end());
        random_.seed(std::mt19937(seed)() + number);
        restore_folder(start);
    }

    std::size_t below(std::size_t limit) { return random_() % limit; }

    /// One of the files on which the job's outcome depends.
    std::string pick_input() {
        if (inputs_.empty()) {
            find_inputs();
        }
        return inputs_[below(inputs_.size())];
    }

    std::string corrupted(std::string bytes) {
        for (std::size_t faults = 1 + below(3); faults > 0 && !bytes.empty(); --faults) {
            const std::size_t place = below(bytes.size());
            const std::string telling = {'\0', '\x01', '\xFF', '\x7F', '\n', '\\', '|', '9'};
            switch (below(6)) {
            case 0:
                bytes.resize(place);
                break;
            case 1:
                bytes.erase(place, 1 + below(20));
                break;
            case 2:
                bytes.insert(place, 1 + below(90), telling[below(telling.size())]);
                break;
            case 3:
                bytes[place] = static_cast<char>(below(256));
                break;
            default:
                bytes[place] = telling[below(telling.size())];
            }
        }
        return bytes;
    }

    /// Some of the job's own keys, to get deep into the program, with others all over them.
    std::string random_keys() {
        const std::vector<std::string> keys = {
            ",",     ",",     ",",      ",",     ",,,,,,,,",   "{Esc}", "{Up}", "{Down}", "{Home}",
            "{Ins}", "{Del}", "{Back}", "{F1}",  "{F2}",       "{F3}",  "{F4}", "BOS,",   "HUM,",
            "MAND,", "LM1,",  "W1,",    "GL=1,", "CUT,PE,TR,", "site,", "\\",   "=",      ".",
            "*",     "[",     "99999",  "1",     "2",          "3",     "9",    "A",      "D",
            "E",     "F",     "I",      "L",     "O",          "P",     "R",    "S",      "T",
            "Y",     " ",     "\xFF",   "\t"};
        std::string script;
        for (int burst = 0; burst < 4; ++burst) {
            const std::size_t first = burst == 0 ? 0 : below(job.script.size() + 1);
            script += job.script.substr(first, below(job.script.size() + 1));
            for (std::size_t count = below(25); count > 0; --count) {
                script += keys[below(keys.size())];
            }
        }
        return script;
    }

    static testing::AssertionResult ended_in_order(const Outcome& outcome) {
        const bool explained = (outcome.status == 2 || outcome.status == 3) &&
                               !outcome.complaint.empty() &&
                               !outcome.complaint.starts_with("Internal error");
        return testing::AssertionResult(outcome.status == 0 || explained) << outcome.complaint;
    }

private:
    // An input is a file that makes the job fail when it is nonsense.
    void find_inputs() {
        inputs_ = {"CONFIG.CF~"};  // Whether or not it does.
        for (const auto& [name, bytes] : start) {
            write_file(name, "****" + repeat("?", 90));
            if (run(job.command, job.script).status != 0) {
                inputs_.push_back(name);
            }
            restore_folder(start);
        }
    }

    std::mt19937 random_;
    std::vector<std::string> inputs_;
};

TEST_P(BadInput, ACorruptFileGivesAMessageOrASoundResult) {
    for (unsigned number = 0; number < sweep_length() && !HasFailure(); ++number) {
        begin_case(number);
        const std::string name = pick_input();
        SCOPED_TRACE("case " + std::to_string(number) + " in " + name);
        std::string bytes = corrupted(start.at(name));
        // A path that begins with a slash would lead out of the test's folder.
        std::ranges::replace(bytes, '/', '?');
        write_file(name, bytes);
        const Folder before = read_folder();

        const Outcome outcome = run(job.command, job.script);
        EXPECT_TRUE(ended_in_order(outcome));
        if (name != "codefile.cod") {
            EXPECT_TRUE(inputs_unchanged(before, read_folder()));
        }
        if (outcome.status == 0 && job.set && job.set->name != "SITE") {
            EXPECT_TRUE(read_set(*job.set));
        }
    }
}

TEST_P(BadInput, RandomKeysNeverDamageTheSet) {
    for (unsigned number = 0; number < sweep_length() && !HasFailure(); ++number) {
        begin_case(number);
        const std::string script = random_keys();
        SCOPED_TRACE(script);
        EXPECT_TRUE(ended_in_order(run(job.command, script)));
        // These three overwrite whatever the keys happen to name as their output.
        if (!job.command.starts_with("com") && job.command != "recontext") {
            EXPECT_TRUE(read_set("SITE"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, BadInput, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
