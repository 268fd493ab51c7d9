#include <algorithm>
#include <cctype>

#include "programs/jobs.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

char in_other_case(char letter) {
    const auto byte = static_cast<unsigned char>(letter);
    return static_cast<char>(std::isupper(byte) != 0 ? std::tolower(byte) : std::toupper(byte));
}

std::string with_letters(std::string name, int (*change)(int)) {
    std::ranges::transform(name, name.begin(),
                           [&](unsigned char byte) { return static_cast<char>(change(byte)); });
    return name;
}

/// The name with its first or its last letter in the other case.
std::string with_letter_changed(std::string name, bool last) {
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::size_t at = last ? name.find_last_of(letters) : name.find_first_of(letters);
    name.at(at) = in_other_case(name.at(at));
    return name;
}

/// Another spelling of a name: in small letters, or in capitals where it has none.
std::string other_spelling(const std::string& name) {
    const std::string lower = with_letters(name, ::tolower);
    return lower != name ? lower : with_letters(name, ::toupper);
}

/// Two spellings of a name of at least two letters, neither of them the name itself; the first
/// comes before the second in byte order, as capitals come before small letters.
std::pair<std::string, std::string> two_other_spellings(const std::string& name) {
    const std::string upper = with_letters(name, ::toupper);
    const std::string lower = with_letters(name, ::tolower);
    if (name == upper) {
        return {with_letter_changed(name, true), lower};
    }
    if (name == lower) {
        return {upper, with_letter_changed(name, false)};
    }
    return {upper, lower};
}

/// What stands under a spelling that must not be taken. Every program refuses it, as a file of
/// any kind: a header far beyond its end, a line longer than any, a configuration too long.
const std::string decoy = std::string(200, 'x') + "\r\n";

/// Where a file of the job's folder is put, and where a decoy, if any, stands beside it.
using Placing = std::function<std::pair<std::string, std::string>(const std::string& name)>;

class Spellings : public JobTest {
protected:
    /// Runs the job undisturbed in the folder, and then with each of its files put where the
    /// placing says, beside its decoy: it must end as before, with the same files under the names
    /// that were taken, and every decoy as it was.
    void expect_placings_taken(const Folder& folder, const std::vector<Placing>& placings) {
        restore_folder(folder);
        const Outcome whole = run(job.command, job.script);
        const Folder end = read_folder();
        for (const Placing& place : placings) {
            SCOPED_TRACE("placing " + std::to_string(&place - placings.data()));
            restore_folder(folder);
            Folder expected;
            std::map<std::string, std::string> taken;
            for (const auto& [name, bytes] : folder) {
                // A draft is made beside the spelling that it is to replace, and found only there.
                const bool draft = name.ends_with('$');
                const auto [first, second] = place(draft ? name.substr(0, name.size() - 1) : name);
                taken[name] = draft ? first + '$' : first;
                fs::create_directories(fs::absolute(taken[name]).parent_path());
                fs::rename(name, taken[name]);
                if (!draft && !second.empty()) {
                    write_file(second, decoy);
                    expected[second] = decoy;
                }
            }
            for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
                if (entry.is_directory() && fs::is_empty(entry.path())) {
                    fs::remove(entry.path());  // A folder whose files were moved to another.
                }
            }
            const Outcome outcome = run(job.command, job.script);
            EXPECT_EQ(outcome.status, whole.status) << outcome.complaint;
            // A new file takes the name that the program built, in the folder that was taken.
            std::map<fs::path, fs::path> folders;
            for (const auto& [name, placed] : taken) {
                folders[fs::path(name).parent_path()] = fs::path(placed).parent_path();
            }
            const auto placed = [&](const std::string& name) -> std::string {
                const fs::path path(name);
                if (taken.contains(name)) {
                    return taken.at(name);
                }
                return folders.contains(path.parent_path())
                           ? folders.at(path.parent_path()) / path.filename()
                           : path;
            };
            for (const auto& [name, bytes] : end) {
                expected[placed(name)] = bytes;
            }
            EXPECT_EQ(changed_files(expected, read_folder()), "");
        }
    }
};

// Names are found whatever their case. Of several spellings of one name in a folder, the one that
// the program built wins, and otherwise the first in byte order: the choice never depends on the
// order of the folder, and a file under another spelling beside it never stands in for it. This
// holds for each kind of file that a program reads or replaces.
TEST_P(Spellings, OfSeveralSpellingsOfAFileTheExactOneIsTakenAndOtherwiseTheFirst) {
    expect_placings_taken(
        start, {
                   [](const std::string& name) { return std::pair(name, other_spelling(name)); },
                   two_other_spellings,
               });
}

// The same holds for each folder of a path, here the one that the configuration names for every
// kind of file.
TEST_P(Spellings, OfSeveralSpellingsOfAFolderTheExactOneIsTakenAndOtherwiseTheFirst) {
    if (job.command.starts_with("com")) {
        GTEST_SKIP() << "takes typed paths";
    }
    std::string slots;
    for (int slot = 0; slot < 7; ++slot) {
        slots += "C:\\SITE" + std::string(13, '\0');
    }
    patch_file("CONFIG.CF~", 0, slots);
    const auto in = [](const std::string& folder, const std::string& decoys = "") {
        return [=](const std::string& name) {
            if (name == "CONFIG.CF~") {
                return std::pair(name, std::string());
            }
            return std::pair(folder + "/" + name, decoys.empty() ? "" : decoys + "/" + name);
        };
    };
    Folder in_site;
    for (const auto& [name, bytes] : read_folder()) {
        in_site[in("SITE")(name).first] = bytes;
    }
    const auto moved_from_site = [](const Placing& place) {
        return [=](const std::string& name) { return place(name.substr(name.find('/') + 1)); };
    };
    expect_placings_taken(
        in_site, {moved_from_site(in("SITE", "site")), moved_from_site(in("Site", "site"))});
}

INSTANTIATE_TEST_SUITE_P(Jobs, Spellings, testing::ValuesIn(all_jobs()));

}  // namespace
}  // namespace faunarc::test
