/*
 * Runs the compact and combine programs on whole sets and compares the results with the sets they
 * came from. Large sets come from a generator with a fixed seed, and small ones are written out
 * where the exact order or bytes matter. A run may merge, append, overwrite, be given up or fail,
 * and the tests check both the set it makes and that its inputs, or the old output, are as they
 * were. Disk failures are caused by refusing chosen steps.
 */
#include <algorithm>
#include <numeric>
#include <tuple>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

/// What a set says, however it is ordered and merged: the specimens of each distinct description.
std::map<Bone, long> census(const Bones& bones) {
    std::map<Bone, long> counts;
    for (Bone bone : live(bones)) {
        // Sets the multiplier of the copy to 1, so that entries that differ only in it share a key
        // and their specimens add up: 2 and 3 of one description count as 5, just as a merged
        // entry of 5 does.
        const int multiplier = std::exchange(bone.multiplier, 1);
        counts[bone] += multiplier;
    }
    return counts;
}

Bones operator+(Bones first, const Bones& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class Maintenance : public Sandbox {
protected:
    Maintenance() { write_set("SITE", bones); }

    // Looks only at the files given and compares them byte for byte; new files beside them do not
    // matter.
    static void expect_still_there(const Folder& files) {
        for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(read_file(name) == bytes) << name;
        }
    }

    // Has to be declared before the bones, whose initializer draws from it. The fixed seed gives
    // every test of the fixture the same set.
    std::mt19937 random{7};
    Bones bones = random_bones(random, 1500);
};

using Compact = Maintenance;
using Combine = Maintenance;

TEST_F(Compact, LosesNothingOfARandomSet) {
    const Folder before = read_folder();
    EXPECT_TRUE(finished(run("compact", "site,,,new,")));
    const Bones compacted = read_set("NEW").value();
    EXPECT_EQ(census(compacted), census(bones));
    // Holds only if no dead entry is left in the output.
    EXPECT_EQ(live(compacted), compacted);
    EXPECT_LT(compacted.size(), live(bones).size());
    EXPECT_EQ(read_file("NEW.CT~").size(), 4U + 30 * 8);
    // Entries with items must not merge, so their number stays the same while the total falls.
    EXPECT_EQ(std::ranges::count_if(compacted, &Bone::has_items),
              std::ranges::count_if(live(bones), &Bone::has_items));
    expect_still_there(before);
}

TEST_F(Compact, MergesNeighboursAsFarAsAMultiplierHolds) {
    // The B entries of 2, 0 and 3 become one of 5, because the dead one between them does not
    // separate them. The entry with a comment stands alone. 32000 and 767 just reach 32767, the
    // largest 16-bit multiplier, so the last B starts a new entry. C has no live entry, and its
    // context is left out as well.
    write_set("SITE", {bone("B", "BOS", 2), bone("", "SUS"), bone("C", "BOS", 0),
                       bone("B", "BOS", 0), bone("B", "BOS", 3), bone("B", "BOS").noted(""),
                       bone("B", "BOS", 32000), bone("B", "BOS", 767), bone("B", "BOS")});
    EXPECT_TRUE(finished(run("compact", "site,,,new,")));
    expect_still_there(
        set_files("NEW", {bone("", "SUS"), bone("B", "BOS", 5), bone("B", "BOS").noted(""),
                          bone("B", "BOS", 32767), bone("B", "BOS")}));
    // The index holds the dead entries too: it lists the positions in the input, the blank context
    // first, then B, then C.
    EXPECT_EQ(read_file("TMP~~~~~.IX~"),
              index_file({6, 1, 2, 3, 4, 5, 7}, {1, 0, 3, 4, 5, 6, 7, 8, 2}));
}

// Many alike entries over three sorting batches, where which neighbour comes first decides what
// merges: entries with items stand between alike ones, and large multipliers overflow.
TEST_F(Compact, MergesInTheOrderOfAnIndexAcrossBatches) {
    memory_kb = 193;  // Batches of 5461 entries.
    constexpr int batch = 5461;
    const auto below = [this](unsigned limit) { return static_cast<int>(random() % limit); };
    Bones many;
    for (int number = 0; number < 12000; ++number) {
        // One entry in nine is dead, and one in seven of the rest has 16000. Two of those may
        // merge to 32000, a third would overflow, so it matters which neighbours meet.
        const int multiplier = below(9) == 0 ? 0 : below(7) == 0 ? 16000 : 1 + below(3);
        Bone next{std::vector<std::string>{"B", "A", "C"}[below(3)], {}, multiplier};
        // Three contexts, three values here and two below make only 18 descriptions for 12000
        // entries.
        next.codes[0] = below(3);
        next.codes[1] = below(2);
        if (below(10) == 0) {
            next.comment = "Note " + std::to_string(number);
        }
        many.push_back(next);
    }
    write_set("SITE", many);

    std::vector<int> slots(many.size());
    std::iota(slots.begin(), slots.end(), 0);
    // Alike entries come from the later batch first, and within a batch in file order: of alike
    // entries 10, 5470 and 11000, in batches 0, 1 and 2, the order is 11000, 5470, 10. The number
    // at the end makes every key unique, so the sort need not be stable.
    std::ranges::sort(slots, {}, [&](int number) {
        const Bone& one = many[number];
        return std::tuple(one.context, one.codes, -(number / batch), number);
    });
    Bones expected;
    for (const int number : slots) {
        const Bone& next = many[number];
        // Only the latest entry of the output is considered. After an overflow, or after an entry
        // with items, a later one cannot join the entry before that, even if it would fit.
        const bool alike = !expected.empty() && expected.back().context == next.context &&
                           expected.back().codes == next.codes && !expected.back().has_items() &&
                           !next.has_items() &&
                           expected.back().multiplier + next.multiplier <= 32767;
        // A dead entry is passed over without closing the current one, so alike entries on both
        // sides of it still merge.
        if (next.multiplier == 0) {
            continue;
        }
        if (alike) {
            expected.back().multiplier += next.multiplier;
        } else {
            expected.push_back(next);
        }
    }

    EXPECT_TRUE(finished(run("compact", "site,,,new,")));
    // Taken from the order before dead entries were dropped, since the index has a place for each
    // input entry.
    EXPECT_TRUE(read_file("TMP~~~~~.IX~") == index_file({6, 1, 2, 3, 4, 5, 7}, slots));
    EXPECT_EQ(read_set("NEW").value(), expected);
}

// Measurements and comments lie past 64 KB, where their references take three bytes; with less
// memory the files no longer fit in it and are read as streams.
TEST_F(Compact, FollowsLongReferencesWhetherTheFilesAreHeldOrStreamed) {
    Bones large;
    for (int number = 0; number < 700; ++number) {
        Bone::Measurements values;
        for (int value = 0; value < 20; ++value) {
            values.emplace_back(value % 2, static_cast<float>(number + value));
        }
        large.push_back(bone("PIT " + std::to_string(number / 100), "BOS")
                            .noted(std::to_string(number) + std::string(100, '.'))
                            .measured(values));
    }
    write_set("SITE", large);
    // 700 comments of more than 100 characters pass 70000 bytes, beyond the 65535 that two bytes
    // can express. These checks stop the test if the set ever became too small to need the third
    // byte.
    ASSERT_GT(read_file("SITE.CM~").size(), 70000U);
    ASSERT_GT(read_file("SITE.MS~").size(), 70000U);
    for (const int kilobytes : {640, 193}) {
        memory_kb = kilobytes;
        EXPECT_TRUE(finished(run("compact", "site,,,new,")));
        EXPECT_EQ(census(read_set("NEW").value_or(Bones())), census(large)) << kilobytes << " KB";
        for (const std::string kind : {"F~~", "CT~", "AU~", "CM~", "MS~", "BT~", "AG~"}) {
            // Takes the first output away, so that the second pass cannot succeed by reading what
            // the first one wrote.
            std::filesystem::remove("NEW." + kind);
        }
    }
}

TEST_F(Compact, TakesASubfileThroughAlternativeContextsAndRefusesEveryInputAsOutput) {
    write_set("SITE", {bone("A", "BOS"), bone("B", "SUS"), bone("C", "BOS", 2)});
    std::filesystem::rename("SITE.F~~", "SITE.F~X");
    // The alternative file replaces contexts by position: A and C both become LATE, so their BOS
    // entries of 1 and 2 merge into 3, and B becomes EARLY and sorts first.
    write_file("ALT.CT~", context_file({"LATE", "EARLY", "LATE"}));
    const Folder before = read_folder();
    const Outcome outcome = run("compact", "site,?,x,alt,Site,C:..\\WORK\\SITE,alt,new,");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("BAD FILESPEC"));
    // A refused name rings six times. The set itself, the same set by another path and the
    // alternative context file make 18.
    EXPECT_EQ(outcome.bells, 18);
    EXPECT_EQ(outcome.last_screen.row(2, 18).substr(0, 31), "Data File:    SITE          (X)");
    EXPECT_EQ(read_set("NEW"), (Bones{bone("EARLY", "SUS"), bone("LATE", "BOS", 3)}));
    expect_still_there(before);
}

TEST_F(Compact, RefusesAnOutputNameWithoutAFilePart) {
    std::filesystem::create_directory("OUT");
    const Outcome outcome = run("compact", "site,,,out/,out\\,out/new,");
    EXPECT_TRUE(finished(outcome));
    EXPECT_TRUE(outcome.paused_at("BAD FILESPEC"));
    // Two names that end at their folder are refused, with either kind of slash, at six bells
    // each.
    EXPECT_EQ(outcome.bells, 12);
    EXPECT_EQ(census(read_set("OUT/NEW").value()), census(bones));
    // Files with nothing before the dot are what a name without a file part would have made.
    EXPECT_FALSE(exists("OUT/.F~~"));
    EXPECT_FALSE(exists(".F~~"));
}

TEST_F(Combine, KeepsTheLiveEntriesOfEveryInputInOrder) {
    const Bones other = random_bones(random, 400);
    write_set("Other", other);
    // The subfile is the first 50 entries of 14 bytes under a header of its own. It shares the
    // set's companions, so its references still lead to the right records.
    write_file("SITE.F~B", with_header(read_file("SITE.F~~").substr(4, 14 * 50)));
    const Folder before = read_folder();
    EXPECT_TRUE(finished(run("combine", "all,site,,,other,,,site,b,,,")));
    EXPECT_EQ(read_set("ALL"), live(bones + other + Bones(bones.begin(), bones.begin() + 50)));
    expect_still_there(before);
}

TEST_F(Combine, AppendsOverDeadBytesOrOverwritesOrLeavesAlone) {
    const Bones old = {bone("A", "BOS").noted("old"), bone("A", "SUS", 0)};
    const Bones added = {bone("A", "OVIS").noted("new")};
    write_set("SITE", {bone("OTHER", "OVIS").noted("new")});
    write_file("ALT.CT~", context_file({"A"}));
    // A key that is no answer is passed over, as the x in the first script. Appending keeps the
    // dead entry of the old set; overwriting drops all of it. Ending the list without an input, or
    // pressing Esc even after one was named, leaves the old entries.
    const std::pair<std::string, Bones> cases[] = {
        {"xasite,,alt,,", old + added},
        {"Osite,,alt,,", added},
        {"A,", old},
        {"O,", old},
        {"{Esc}", old},
        {"O{Esc}", old},
        {"Osite,,alt,{Esc}", old},
        {"Asite,,alt,{Esc}", old},
    };
    for (const auto& [script, result] : cases) {
        for (const auto& [name, bytes] : set_files("ALL", old)) {
            // Adds 28 bytes beyond what the header counts, the room of two entries. The question
            // therefore speaks of 4 records where the set has 2, and an append has to start at the
            // counted end and not at the end of the file.
            write_file(name, bytes + repeat("x", 28));
        }
        const Folder before = read_folder();
        const Outcome outcome = run("combine", "all,{Look}" + script);
        EXPECT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome.looks.at(0).shows("This file is open, and contains 4       records."));
        EXPECT_EQ(read_set("ALL"), result) << script;
        // Where no input is named, nothing is written, not even over the dead bytes.
        if (script.find("site") == std::string::npos) {
            EXPECT_EQ(changed_files(before, read_folder()), "") << script;
        }
    }
}

TEST_F(Combine, TakesAnAbsolutePathInAnyCaseAndRefusesItsOutputAsAnInput) {
    // The field holds 30 characters; this is the shortest absolute way to the work folder.
    const Outcome outcome = run("combine", "all,/Proc/self/CWD/All,,/proc/Self/cwd/Site,,all,,,");
    EXPECT_TRUE(finished(outcome));
    // Both ways of naming the output are refused, at six bells each, and only SITE is added.
    EXPECT_EQ(outcome.bells, 12);
    EXPECT_EQ(read_set("ALL"), live(bones));
}

TEST_F(Combine, AsksAboutAnOutputOfWhichAnyFileHoldsData) {
    const std::string contexts = read_file("SITE.CT~");
    for (const std::string companion : {"PHASE.CT~", "PHASE.MS~"}) {
        for (const auto& [name, bytes] : set_files("PHASE", {})) {
            // Every file exists but is empty, so the one companion written next is the only thing
            // that can prompt the question.
            write_file(name, "");
        }
        write_file(companion, contexts);
        const Folder before = read_folder();
        const Outcome outcome = run("combine", "phase,{Look}{Esc}");
        EXPECT_TRUE(finished(outcome));
        EXPECT_TRUE(outcome.looks.at(0).shows("This file is open, and contains 0       records."));
        EXPECT_EQ(changed_files(before, read_folder()), "");
    }
}

// Banner and boxes stay while the name is asked again, and the output is untouched meanwhile.
TEST_F(Combine, AnInputRefusedAsTheOutputIsAskedAgainWithTheOutputUntouched) {
    const Folder before = read_folder();
    const Outcome outcome = run("combine", "site,Osite,{Look}");
    // No key follows the look, so the run stops while the name is being asked and does not end
    // normally.
    EXPECT_EQ(outcome.status, 3);
    const Shot& asked_again = outcome.looks.at(0);
    EXPECT_TRUE(asked_again.shows("FAUNARC: COMBINE FILES"));
    EXPECT_TRUE(asked_again.shows("INPUT file to be added."));
    EXPECT_TRUE(asked_again.shows("single-character subfile designator."));
    EXPECT_EQ(changed_files(before, read_folder()), "");

    // Giving up after the refusal, with no input at all, leaves the output as it was; so does a
    // list ended at once, which makes no new set either.
    for (const std::string script : {"site,Osite,,,", "./site,Osite,,,", "site,O,", "new,,"}) {
        EXPECT_TRUE(finished(run("combine", script)));
        // The comparison covers the whole folder, so a set made by the last script would show as
        // well.
        EXPECT_EQ(changed_files(before, read_folder()), "") << script;
    }

    const Outcome no_name = run("combine", "out/,new,site,,,,");
    EXPECT_TRUE(finished(no_name));
    EXPECT_TRUE(no_name.paused_at("BAD FILESPEC"));
    EXPECT_EQ(read_set("NEW"), live(bones));
    EXPECT_FALSE(exists("OUT/.F~~"));
}

TEST_F(Combine, AFailedRunLeavesTheSetAsItWasWhetherItAppendsOrOverwrites) {
    Bones contexts;
    for (int number = 0; number < 1100; ++number) {
        contexts.push_back(bone(std::to_string(number), "BOS"));
    }
    write_set("CONTEXTS", contexts);
    write_set("NOTES", Bones(3300, bone("A", "BOS").noted("x")));
    write_set("BROKEN", small_assemblage());
    // Offset 4 + 4 is the measurement reference of the first auxiliary record; 999 leads past the
    // end of the measurement file.
    patch_file("BROKEN.AU~", 4 + 4, number(999, 3));
    // Contexts and auxiliary records are added afresh for each input, so naming one twice is
    // enough: 2 * 1100 = 2200 passes 2184, and 2 * 3300 = 6600 passes 6553. In the other two cases
    // SITE comes first, so the failure finds a run already under way.
    const std::pair<std::string, std::string> cases[] = {
        {repeat("contexts,,,", 2), "2184 context records"},
        {repeat("notes,,,", 2), "6553 auxiliary records"},
        {"site,,,broken,,,", " File error on BROKEN.MS~"},
        {"site,,,missing,,,", "Cannot open MISSING.F~~"},
    };
    write_set("ALL", small_assemblage());
    const Folder before = read_folder();
    for (const auto& [inputs, message] : cases) {
        EXPECT_TRUE(failed_with(run("combine", "all,A" + inputs + ","), message));
        // An append may leave dead bytes behind, so only the entries are compared here and the
        // folder is restored. An overwrite must leave every byte of the folder unchanged.
        EXPECT_EQ(read_set("ALL"), small_assemblage());
        restore_folder(before);
        EXPECT_TRUE(failed_with(run("combine", "all,O" + inputs + ","), message));
        EXPECT_EQ(changed_files(before, read_folder()), "") << inputs;
    }
}

// The sync of the data file's header commits an append. When it fails, the old headers go back,
// so that running again adds the input once. Only when the data file's cannot, or when a close
// fails after the commit, does the set keep the run, whole, and then the message says so.
TEST_F(Combine, AnAppendWhoseCommitFailsIsTakenBackOrSaysWhatItLeft) {
    enum class Fault { commit, commit_and_taking_back, close_after_commit };
    // An append keeps the old entries, dead ones included, and adds the live ones of the input.
    const Bones appended = small_assemblage() + live(bones);
    const std::tuple<Fault, Bones, std::string> cases[] = {
        {Fault::commit, small_assemblage(), ""},
        {Fault::commit_and_taking_back, appended, "The set may hold this run"},
        {Fault::close_after_commit, appended, "The set holds this run all the same"},
    };
    write_set("ALL", small_assemblage());
    const Folder before = read_folder();
    for (const auto& [fault, result, message] : cases) {
        restore_folder(before);
        bool committing = false;
        int failures = 0;
        disk.allows = [&](const DiskStep& step) {
            const bool data = step.file == "ALL.F~~";
            // Remembers that the data file's new header was written, so the syncs of appended
            // bytes before it are let through.
            committing |= data && step.kind == DiskStep::write && step.offset == 0;
            // Before the first failure this picks the data file's sync, or, for the close fault,
            // the first close of any file. After it, only the second fault refuses one more step
            // on the data file, whatever its kind, which is the attempt to put the old header
            // back.
            const bool fails =
                committing &&
                (fault == Fault::close_after_commit
                     ? step.kind == DiskStep::close && failures == 0
                     : data && (failures == 0 ? step.kind == DiskStep::sync
                                              : failures == 1 && fault != Fault::commit));
            failures += fails ? 1 : 0;
            return !fails;
        };
        const Outcome outcome = run("combine", "all,Asite,,,,");
        EXPECT_TRUE(failed_with(outcome, " File error on ALL"));
        EXPECT_EQ(read_set("ALL"), result);
        // A run that was taken back must not claim that the set may hold it.
        EXPECT_TRUE(message.empty() ? !outcome.paused_at("this run") : outcome.paused_at(message))
            << message;
        if (fault == Fault::commit) {
            disk.allows = [](const DiskStep& /*step*/) { return true; };
            EXPECT_TRUE(finished(run("combine", "all,Asite,,,,")));
            // Would hold the input twice if the failed run had left its entries counted.
            EXPECT_EQ(read_set("ALL"), appended) << "run again";
        }
    }
}

}  // namespace
}  // namespace faunarc::test
