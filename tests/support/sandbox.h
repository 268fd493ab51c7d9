#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "console/program.h"
#include "support/bones.h"
#include "support/scripted_terminal.h"
#include "support/watched_disk.h"

namespace faunarc::test {

/// How a run went.
struct Outcome : Ending, Observed {
    Shot last_screen;
    std::size_t keys_left = 0;
};

/// The run took every key of its script and ended with status 0.
testing::AssertionResult finished(const Outcome& outcome);

/// The run ended with status 2 and a message that holds the text.
testing::AssertionResult failed_with(const Outcome& outcome, const std::string& text);

testing::AssertionResult contains(const std::string& text, const std::string& part);

/// These work in the current directory.
std::string read_file(const std::string& name);
void write_file(const std::string& name, const std::string& bytes);
void patch_file(const std::string& name, std::size_t offset, const std::string& bytes);
bool exists(const std::string& name);
Folder read_folder();
/// The names of the files that differ between the two folders, those gone with a "-" before them.
std::string changed_files(const Folder& before, const Folder& after);
void write_files(const Folder& files);
void restore_folder(const Folder& files);

/// A text file whose every line must end in CR LF, with plain line feeds.
std::string read_printout(const std::string& name);

void write_set(const std::string& name, const Bones& bones);
std::optional<Bones> read_set(const SetName& set);

/// CONFIG.CF~ with the default paths and these option words, by their numbers.
void write_options(const std::map<int, int>& words);

/// A word as a shell takes it literally.
std::string quoted(const std::string& word);

/// The shell command that starts a real executable. A command is a program's name and its words,
/// separated by blanks.
std::string shell_command(const std::string& command);

/// Runs a real executable with the keys on a pipe. Of the outcome, only the ending is known. A
/// run that is still going after the limit, if one is given, is killed.
Outcome run_executable(const std::string& command, const std::string& script,
                       std::optional<std::chrono::seconds> limit = std::nullopt);

/// A file as Gnumeric reads it: rows of cells between "|", without the empty ones at their ends.
std::string spreadsheet_cells(const std::string& name, const std::string& range = "A1:Z99");

/// Each test works in a folder of its own that holds the code file, without an editor or a caliper.
class Sandbox : public testing::Test {
protected:
    Sandbox();
    ~Sandbox() override;

    /// Runs a program in this process.
    Outcome run(const std::string& command, const std::string& script);

    /// Runs a piece of one as if it were a program.
    Outcome run(const std::function<void()>& piece, const std::string& script = "");

    WatchedDisk disk;
    std::function<void()> at_each_key;
    std::function<void()> at_attending;
    int memory_kb = 640;
    bool colour = true;
    std::optional<int> interjection;

private:
    std::filesystem::path former_directory_ = std::filesystem::current_path();
    std::filesystem::path root_;
};

}  // namespace faunarc::test
