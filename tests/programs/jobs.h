#pragma once

#include <ostream>

#include "support/sandbox.h"

namespace faunarc::test {

/// A run of one program that the fault tests disturb.
struct Job {
    std::string name;
    std::string command;
    std::string script;

    /// The beginnings of the names of the files that it may change, besides work files.
    std::vector<std::string> outputs;

    /// The set that it writes, if any, and how that reads after each step short of the last.
    std::optional<SetName> set;
    std::vector<Bones> stages;
    bool set_is_new = false;

    /// What the run says, and goes on, when it cannot write; empty when it ends with an error.
    std::string warning;
};

inline void PrintTo(const Job& job, std::ostream* out) {
    *out << job.name;
}

/// Every way in which the programs write.
std::vector<Job> all_jobs();

/// Writes, in the current folder, a file of every kind, so that a job of the command can run there.
void write_job_folder(const std::string& command);

/// The length of the records of a file of a set: entries, contexts, auxiliary records, or bytes.
long long record_size(const std::string& file);

/// Gives a file of a set the logical end.
void set_header(const std::string& file, long long end);

/// A folder with a file of every kind, in which each job can run.
class JobTest : public Sandbox, public testing::WithParamInterface<Job> {
protected:
    JobTest();

    /// Whether only the job's outputs, and work files, differ between the two.
    testing::AssertionResult inputs_unchanged(const Folder& before, const Folder& after) const;

    const Job& job = GetParam();
    Folder start;
};

}  // namespace faunarc::test
