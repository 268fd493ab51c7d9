/*
 * Runs the programs under test, in this process or as real executables, and gathers an Outcome for
 * the assertions to judge. In process, the first word of a command picks a main function, which
 * runs against a scripted terminal and a watched disk. A real executable goes through a shell,
 * with its keys, output and errors in files beside the work folder, where read_folder() does not
 * see them. The file helpers resolve names against the current directory, so they depend on the
 * Sandbox constructor having moved into the fresh work folder.
 */
#include "support/sandbox.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "edit/edit.h"
#include "entry/entry.h"
#include "maintenance/combine/combine.h"
#include "maintenance/compact/compact.h"
#include "platform/machine.h"
#include "reassign/recode/recode.h"
#include "reassign/recontext/recontext.h"
#include "selection/subselect/subselect.h"
#include "selection/tabselect/tabselect.h"
#include "sorting/index/index.h"
#include "sorting/tabsort/tabsort.h"
#include "tabulate/tabulate.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, Program> programs = {
    {"entry", entry::entry_main},
    {"edit", edit::edit_main},
    {"index", index::index_main},
    {"tabsort", tabsort::tabsort_main},
    {"tabulate", tabulate::tabulate_main},
    {"subselect", subselect::subselect_main},
    {"tabselect", tabselect::tabselect_main},
    {"recode", recode::recode_main},
    {"recontext", recontext::recontext_main},
    {"compact", compact::compact_main},
    {"combine", combine::combine_main},
};

// Splits at white space alone and knows no quoting, so a word of a command cannot hold a blank.
std::vector<std::string> words_of(const std::string& command) {
    std::istringstream words(command);
    return {std::istream_iterator<std::string>(words), {}};
}

int exit_status_of(const std::string& command) {
    const int status = std::system(command.c_str());
    // A pipeline gives the status of its last command. The -1 stands for a shell that did not exit
    // by itself or could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

testing::AssertionResult verdict(bool as_expected, const Outcome& outcome) {
    return testing::AssertionResult(as_expected)
           << "status " << outcome.status << ", " << outcome.keys_left << " keys left\n"
           << outcome.complaint << outcome.last_screen;
}

}  // namespace

testing::AssertionResult finished(const Outcome& outcome) {
    // Keys left over mean that the program ended before the script did. An outcome of
    // run_executable() has keys_left at 0, so there the status alone decides.
    return verdict(outcome.status == 0 && outcome.keys_left == 0, outcome);
}

testing::AssertionResult failed_with(const Outcome& outcome, const std::string& text) {
    return verdict(outcome.status == 2 && contains(outcome.complaint, text), outcome);
}

testing::AssertionResult contains(const std::string& text, const std::string& part) {
    return testing::AssertionResult(text.find(part) != std::string::npos) << "looking for\n"
                                                                          << part << "\nin\n"
                                                                          << text;
}

std::string read_file(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    // The check does not stop the test: a missing file is reported and then read as empty.
    EXPECT_TRUE(file) << "there is no " << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void write_file(const std::string& name, const std::string& bytes) {
    // A bare name has an empty parent path, so it is made absolute first to yield a folder that
    // can be created.
    fs::create_directories(fs::absolute(name).parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
}

void patch_file(const std::string& name, std::size_t offset, const std::string& bytes) {
    // Overwrites in place: "XY" at offset 2 turns "abcdef" into "abXYef". The file grows if the
    // bytes run past its end, and an offset beyond the end throws.
    write_file(name, read_file(name).replace(offset, bytes.size(), bytes));
}

bool exists(const std::string& name) {
    return fs::exists(name);
}

// A link that leads nowhere, or round in a loop, is no file.
Folder read_folder() {
    Folder files;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(".")) {
        if (std::error_code error; file.is_regular_file(error)) {
            // Normalising turns "./a/b" into "a/b", the form in which tests name their files.
            files[file.path().lexically_normal()] = read_file(file.path());
        }
    }
    return files;
}

// Each name is followed by a blank, the last one too. If A is gone and B has changed, the result
// is "B -A "; equal folders give an empty string.
std::string changed_files(const Folder& before, const Folder& after) {
    std::string names;
    for (const auto& [name, bytes] : after) {
        if (!before.contains(name) || before.at(name) != bytes) {
            names += name + " ";
        }
    }
    for (const auto& [name, bytes] : before) {
        if (!after.contains(name)) {
            names += "-" + name + " ";
        }
    }
    return names;
}

void write_files(const Folder& files) {
    for (const auto& [name, bytes] : files) {
        write_file(name, bytes);
    }
}

void restore_folder(const Folder& files) {
    for (const fs::directory_entry& file : fs::directory_iterator(".")) {
        fs::remove_all(file);
    }
    write_files(files);
}

std::string read_printout(const std::string& name) {
    std::string text;
    for (const char character : read_file(name)) {
        if (character != '\n') {
            text += character;
        } else if (text.ends_with('\r')) {
            // The line feed takes the place of the carriage return before it, so "a\r\nb\r\n"
            // becomes "a\nb\n". A carriage return elsewhere stays in the text.
            text.back() = '\n';
        } else {
            ADD_FAILURE() << name << " has a line feed without a carriage return";
        }
    }
    return text;
}

void write_set(const std::string& name, const Bones& bones) {
    write_files(set_files(name, bones));
}

std::optional<Bones> read_set(const SetName& set) {
    return read_set(read_folder(), set);
}

void write_options(const std::map<int, int>& words) {
    // Seven paths of 20 characters fill bytes 0 to 139, and 31 zero bytes follow. Option words
    // start at 141, two bytes apart, so word 0 lies at 141 and word 14, the last that fits, at
    // 169.
    write_file("CONFIG.CF~", repeat(repeat(" ", 18) + "A:", 7) + std::string(31, '\0'));
    for (const auto& [word, value] : words) {
        patch_file("CONFIG.CF~", 141 + 2 * word, number(value, 2));
    }
}

std::string quoted(const std::string& word) {
    std::string result = "'";
    for (const char character : word) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        result += character == '\'' ? "'\\''" : std::string(1, character);
    }
    return result + "'";
}

std::string shell_command(const std::string& command) {
    std::string line;
    for (const std::string& word : words_of(command)) {
        // The line is empty just for the first word, which is the program and gets the directory
        // of the executables before it.
        line += line.empty() ? quoted(FAUNARC_BIN_DIR "/" + word) : ' ' + quoted(word);
    }
    return line;
}

Outcome run_executable(const std::string& command, const std::string& script,
                       std::optional<std::chrono::seconds> limit) {
    write_file("../keys", bytes_for(script));
    // KILL cannot be caught, so even a program that handles other signals ends at the limit.
    const std::string killed_after =
        limit ? "timeout -s KILL " + std::to_string(limit->count()) + ' ' : "";
    Outcome outcome;
    outcome.status = exit_status_of("cat ../keys | " + killed_after + shell_command(command) +
                                    " >../output 2>../errors");
    outcome.complaint = read_file("../errors");
    EXPECT_EQ(read_file("../output"), "") << "nothing is to be drawn without a terminal";
    return outcome;
}

std::string spreadsheet_cells(const std::string& name, const std::string& range) {
    EXPECT_EQ(exit_status_of("LC_ALL=C.UTF-8 ssconvert --export-type=Gnumeric_stf:stf_assistant "
                             "--export-range=" +
                             range +
                             " "
                             "-O 'separator=| quoting-mode=never format=preserve eol=unix' " +
                             quoted(name) + " ../cells 2>../errors"),
              0)
        << read_file("../errors");
    std::string cells;
    std::istringstream lines(read_file("../cells"));
    for (std::string line; std::getline(lines, line);) {
        // A row "a||b|||" becomes "a||b": empty cells between others stay. In a row of empty cells
        // nothing is found, npos + 1 wraps to 0, and the whole line goes.
        cells += line.erase(line.find_last_not_of('|') + 1) + '\n';
    }
    // Adding 2 keeps the last character of the last filled row and its line feed, so "a|b\n\n\n"
    // becomes "a|b\n".
    return cells.erase(cells.find_last_not_of('\n') + 2);
}

// The work folder lies inside another, which takes what a test needs beside it.
Sandbox::Sandbox() {
    // mkdtemp() writes the unique name over the X's, so it needs a buffer that it may change.
    std::string pattern = fs::temp_directory_path() / "faunarc-test-XXXXXX";
    root_ = ::mkdtemp(pattern.data());
    fs::create_directory(root_ / "Work");
    fs::current_path(root_ / "Work");
    write_file("codefile.cod", code_file);
    ::setenv("KVRSED", "false", 1);
    ::setenv("KVRPORT", "9999", 1);
    ::unsetenv("NO_COLOR");
}

Sandbox::~Sandbox() {
    // The directory must be left before it is removed, or the next Sandbox would start in one that
    // no longer exists.
    fs::current_path(former_directory_);
    fs::remove_all(root_);
}

Outcome Sandbox::run(const std::string& command, const std::string& script) {
    const std::vector<std::string> words = words_of(command);
    // The command needs at least one word. The program receives the words after its name, and a
    // name that is not in the table makes at() throw.
    return run([&] { programs.at(words.front())(Arguments(words).subspan(1)); }, script);
}

Outcome Sandbox::run(const std::function<void()>& piece, const std::string& script) {
    // The lambda given to run_to_end() captures nothing, so the piece reaches it through a static.
    // It is assigned apart from its declaration because a static is initialised once, and later
    // runs would otherwise repeat the first piece. Runs must therefore not be nested.
    static std::function<void()> current;
    current = piece;
    ScriptedTerminal terminal(script, colour, interjection);
    // The hooks are copied here, so a test must set them before it calls run().
    terminal.at_each_key = at_each_key;
    terminal.at_attending = at_attending;
    platform::Machine machine(terminal, disk);
    machine.memory_kb = memory_kb;
    const Ending ending = run_to_end([](Arguments /*arguments*/) { current(); }, {});
    return {ending, terminal.observed, {terminal.screen()}, terminal.keys_left()};
}

}  // namespace faunarc::test
