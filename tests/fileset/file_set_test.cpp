/*
 * Checks the files of a set on disk: how entries and contexts are stored, which damage is refused,
 * and what remains when a write, a commit or a replacement stops halfway. Most tests lay out a
 * folder, open the set through the fixture, and compare the bytes left behind. The disk hook sees
 * each step before it happens and can refuse it, which is how the tests observe the order of
 * writes and cause failures. The common rule is that the data file's header decides which entries
 * count, so everything it relies on has to be on disk first.
 */
#include "fileset/file_set.h"

#include "console/errors.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class FileSets : public Sandbox {
protected:
    FileSets() { write_set("SITE", small_assemblage()); }

    // Opens SITE inside run, so that an exception from the opening or from the work becomes an
    // Outcome. If the opening fails, the work is not called, and what it would have set keeps its
    // old value.
    Outcome with_set(Access access, const std::function<void(FileSet&)>& work) {
        return run([&] {
            FileSet set(set_names("SITE"), access);
            work(set);
        });
    }
};

TEST(Entries, LieInFourteenBytes) {
    // Words are stored low byte first, so 0x0102 becomes 02 01 and -3 becomes FD FF. The four
    // small codes share two bytes, the first of each pair in the high half: 15 and 8 give F8, 9
    // and 10 give 9A.
    const std::string bytes = hex("02 01  04 03  06 05  C7  F8  9A  CB  FD FF  0E 0D");
    const FaunalEntry entry{0x0102, {{0x0304, 0x0506, 0xC7, 15, 8, 9, 10, 0xCB}}, -3, 0x0D0E};
    EXPECT_EQ(unpack_entry(bytes_of(bytes)), entry);

    std::string packed(14, '\0');
    pack_entry(entry, std::as_writable_bytes(std::span(packed)));
    EXPECT_EQ(packed, bytes);
}

TEST(Contexts, HaveOneNormalForm) {
    // Blanks around a number go, and its digits are padded or stripped of zeros to nine places; a
    // longer number keeps all its digits, so twenty of them do not overflow. Anything else, a sign
    // or an inner blank included, counts as text and loses only its trailing blanks.
    const std::pair<std::string, std::string> cases[] = {
        {"7", "000000007"},
        {"  007  ", "000000007"},
        {"   ", "000000000"},
        {"0000000012", "000000012"},
        {"2147483647", "2147483647"},
        {"0099999999999999999999", "99999999999999999999"},
        {" 7 b  ", " 7 b"},
        {"7 8", "7 8"},
        {"-7", "-7"},
    };
    for (const auto& [typed, stored] : cases) {
        EXPECT_EQ(normalize_context(typed), stored);
    }
}

TEST_F(FileSets, AHeaderIsBelievedOnlyAsFarAsItCanBeRight) {
    const std::string body = read_file("SITE.F~~").substr(4);
    constexpr int damaged = -1;
    // The header holds the end of the used bytes, so 32 means (32 - 4) / 14 = 2 entries, and a
    // zero or incomplete header means none. 33 falls inside an entry, while 88 = 4 + 6 * 14 falls
    // between two and is refused all the same.
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {"\x12", 0},
        {number(0, 4) + body, 0},
        {number(32, 4) + body, 2},
        {number(3, 4) + body, damaged},
        {number(-10, 4) + body, damaged},
        {number(33, 4) + body, damaged},
        {number(88, 4) + body, damaged},
        {"****" + body.substr(0, 20), damaged},
    };
    for (const auto& [bytes, count] : cases) {
        write_file("SITE.F~~", bytes);
        const Folder before = read_folder();
        // Starts as damaged because a refused opening leaves it untouched, which is then the
        // expected result.
        int found = damaged;
        const Outcome outcome =
            with_set(Access::update, [&](FileSet& set) { found = set.data.count(); });
        EXPECT_EQ(found, count) << testing::PrintToString(bytes.substr(0, 4));
        EXPECT_TRUE(count == damaged ? failed_with(outcome, " File error on SITE.F~~")
                                     : finished(outcome));
        // Opening for update must not write by itself, neither to repair a header nor to cut the
        // file.
        EXPECT_EQ(read_folder(), before);
    }
}

TEST_F(FileSets, AReferenceThatLeadsOutsideItsFileIsDamage) {
    // Each case names the file patched, the offset, the new bytes and the file to be blamed, which
    // is the one that the reference leads into. An entry begins with its context number and ends
    // with its auxiliary number, 12 bytes on: 4 + 12 = 16. Both count from 1, so 0 is outside too.
    // The last case has room for its 9 sets of 3 bytes, but an entry may hold only 8.
    const std::tuple<std::string, int, std::string, std::string> cases[] = {
        {"SITE.F~~", 4, number(0, 2), "SITE.CT~"},
        {"SITE.F~~", 4, number(4, 2), "SITE.CT~"},
        {"SITE.F~~", 16, number(4, 2), "SITE.AU~"},
        {"SITE.AU~", 11, number(2, 3), "SITE.CM~"},
        {"SITE.CM~", 4, number(13, 2), "SITE.CM~"},
        {"SITE.AU~", 8, number(900, 3), "SITE.MS~"},
        {"SITE.BT~", 4, number(2, 1), "SITE.BT~"},
        {"SITE.AG~", 0, number(10, 4), "SITE.AG~"},
        {"SITE.BT~", 0, with_header("\x09" + std::string(27, '\0')), "SITE.BT~"},
    };
    for (const auto& [name, offset, bytes, blamed] : cases) {
        // The patch of the case before would otherwise still be there and could be blamed first.
        write_set("SITE", small_assemblage());
        patch_file(name, offset, bytes);
        EXPECT_TRUE(failed_with(with_set(Access::read, &FileSet::check_references),
                                " File error on " + blamed));
    }
}

TEST_F(FileSets, BytesReachTheDiskBeforeHeadersAndTheDataFileCommitsLast) {
    std::string steps;
    disk.allows = [&](const DiskStep& step) {
        if (step.kind == DiskStep::write || step.kind == DiskStep::sync) {
            // Offset 0 is where the header lies, so a write there publishes the bytes that were
            // appended earlier.
            const std::string action = step.offset == 0 ? "header " : "append ";
            steps += (step.kind == DiskStep::sync ? "sync " : action) + step.file.substr(5) + ' ';
        }
        return true;
    };
    EXPECT_TRUE(finished(with_set(Access::update, [](FileSet& set) {
        set.file_entry({}, "NEW", {.comment = "text"});
        set.close_with_headers();
    })));
    // The headers follow the references backwards, from the comment to the auxiliary record, the
    // context and the entry, and each is synced before the next is written. Were the order
    // reversed, a stop in between could leave a counted entry that refers to bytes not yet
    // counted. Files that the entry adds nothing to do not appear.
    EXPECT_EQ(steps,
              "append CM~ append AU~ append CT~ append F~~ sync CM~ sync AU~ sync CT~ sync F~~ "
              "header CM~ sync CM~ header AU~ sync AU~ header CT~ sync CT~ header F~~ sync F~~ ");
}

// Entries count by the data file's header: when its sync fails, every header that moved goes
// back, so that the set holds what it held before, and the new records are dead bytes.
TEST_F(FileSets, ACommitWhoseLastSyncFailsIsTakenBack) {
    const Folder before = read_folder();
    bool committing = false;
    bool failed = false;
    disk.allows = [&](const DiskStep& step) {
        const bool data = step.file == "SITE.F~~";
        // Stays set from the first write of the data file's header, so that the earlier sync of
        // its appended bytes still succeeds.
        committing |= data && step.kind == DiskStep::write && step.offset == 0;
        // Only the first such sync fails; the one that puts the old header back has to work.
        const bool fails = committing && data && step.kind == DiskStep::sync && !failed;
        failed |= fails;
        return !fails;
    };
    const Outcome outcome = with_set(Access::update, [](FileSet& set) {
        set.file_entry({}, "NEW", {.comment = "text"});
        set.close_with_headers();
    });
    EXPECT_TRUE(failed_with(outcome, " File error on SITE.F~~"));
    for (const auto& [name, bytes] : read_folder()) {
        // Only the headers are compared, since the appended bytes stay in the files beyond the
        // ends that the headers give.
        EXPECT_EQ(bytes.substr(0, 4), before.at(name).substr(0, 4)) << name;
    }
}

// Only a data file that the record of a committed replacement describes, beside companions that
// it describes under their names or as drafts, is finished; a draft of the data file beside it is
// not looked at. What merely looks like one is refused, and the drafts of a run that never reached
// its first rename are no part of the set.
TEST_F(FileSets, OnlyACommittedReplacementIsFinished) {
    const Bones old = small_assemblage();
    const Bones fresh = {bone("NEW", "BOS").noted("New.")};
    // The last argument tells how far the renames got: at 0 the comment file is still a draft, at
    // 1 it has its own name.
    const Folder committed = set_mid_replacement("SITE", old, fresh, 2);
    const auto changed = [](Folder folder, const std::string& name, const std::string& bytes) {
        folder[name] = bytes;
        return folder;
    };
    const auto without = [](Folder folder, const std::string& name) {
        folder.erase(name);
        return folder;
    };
    Folder never_committed = set_files("SITE", old);
    for (const auto& [name, bytes] : set_mid_replacement("SITE", std::nullopt, fresh, 0)) {
        // Puts every file of the replacement back under a draft name, the data file and the record
        // included, so that nothing in the folder is committed.
        never_committed[name.ends_with("$") ? name : name + "$"] = bytes;
    }
    const std::string record = committed.at("SITE.RP~");
    const std::string data_draft = committed.at("SITE.F~~");
    // Another run of the same length: each entry counts twice, the rest as in this one.
    Bones twice = fresh;
    twice.front().multiplier = 2;
    Folder other_run = set_files("SITE", twice);
    // The record describes a data file whose header is still replaced by asterisks, so this one
    // needs them too before a record is made from it.
    other_run["SITE.F~~"].replace(0, 4, "****");
    // Files of more than a megabyte, one of whose bytes past the first megabyte changes.
    const Bones many(80000, bone("NEW", "BOS").noted("A comment of some length."));
    const Folder large = set_mid_replacement("SITE", old, many, 1);
    const auto changed_late = [](Folder folder, const std::string& name) {
        // Flips one bit and keeps the length, so only a comparison of the contents can notice. The
        // inner at throws if the file is too short to be changed there.
        folder.at(name).at((std::size_t{1} << 20) + 10) ^= 1;
        return folder;
    };
    // The last element is the folder expected after a successful opening; where it is absent the
    // set must be refused and the folder left exactly as it was.
    const std::tuple<std::string, Folder, std::optional<Folder>> cases[] = {
        {"committed", committed, set_files("SITE", fresh)},
        {"a data draft beside", changed(committed, "SITE.F~~$", data_draft),
         changed(set_files("SITE", fresh), "SITE.F~~$", data_draft)},
        {"a draft not yet whole", changed(committed, "SITE.CT~$", "****"), {}},
        {"a companion written in place", changed(committed, "SITE.CM~", "****"), {}},
        {"a companion of a new set missing",
         without(set_mid_replacement("SITE", std::nullopt, fresh, 2), "SITE.AU~$"),
         {}},
        {"without its record", without(committed, "SITE.RP~"), {}},
        {"a record cut short", changed(committed, "SITE.RP~", record.substr(0, 127)), {}},
        {"a record of another data file", changed(committed, "SITE.F~~", data_draft + "x"), {}},
        {"a record of another run whose data file has the same length",
         changed(committed, "SITE.RP~", replacement_record("SITE", other_run)),
         {}},
        {"a large set", large, set_files("SITE", many)},
        {"a large data file unlike its record late", changed_late(large, "SITE.F~~"), {}},
        {"a large companion unlike its record late", changed_late(large, "SITE.CM~"), {}},
        {"a large draft unlike its record late",
         changed_late(set_mid_replacement("SITE", old, many, 0), "SITE.CM~$"),
         {}},
        {"not committed", never_committed, never_committed},
    };
    for (const auto& [what, folder, left] : cases) {
        restore_folder(folder);
        const Outcome outcome = with_set(Access::read, [](FileSet& /*set*/) {});
        EXPECT_TRUE(left ? finished(outcome) : failed_with(outcome, "SITE.")) << what;
        EXPECT_EQ(changed_files(left.value_or(folder), read_folder()), "") << what;
    }
}

// A new set's drafts would take the names of those that a committed replacement still needs, so
// that one is finished first: a run that then gives up leaves it as the next program finds it.
// One that cannot be finished is left for the user to put right, drafts and all.
TEST_F(FileSets, ANewSetFinishesTheReplacementThatItsNamesAreIn) {
    const Bones fresh = {bone("NEW", "BOS").noted("New.")};
    restore_folder(set_mid_replacement("SITE", small_assemblage(), fresh, 2));
    // The new set is dropped without being closed, so only the finished replacement may remain.
    EXPECT_TRUE(finished(run([] { FileSet::create(set_names("SITE")); })));
    EXPECT_EQ(read_folder(), set_files("SITE", fresh));

    Folder unfinishable = set_mid_replacement("SITE", small_assemblage(), fresh, 2);
    unfinishable.erase("SITE.AU~$");
    restore_folder(unfinishable);
    const Outcome outcome = run([] { FileSet::create(set_names("SITE")); });
    EXPECT_TRUE(failed_with(outcome, "Cannot open SITE.AU~\nThe set was left half replaced"));
    EXPECT_EQ(read_folder(), unfinishable);
}

// A subfile's entries refer to the set's companions, so opening it finishes the set first.
TEST_F(FileSets, OpeningASubfileFinishesTheSetThatItBelongsTo) {
    const Bones fresh = {bone("NEW", "BOS").noted("New.")};
    Folder expected = set_files("SITE", fresh);
    expected["SITE.F~A"] = expected.at("SITE.F~~");
    restore_folder(set_mid_replacement("SITE", small_assemblage(), fresh, 2));
    write_file("SITE.F~A", expected.at("SITE.F~A"));
    EXPECT_TRUE(
        finished(run([] { FileSet(set_names("SITE", "A"), Access::read).check_references(); })));
    EXPECT_EQ(read_folder(), expected);
}

TEST_F(FileSets, TheEntryThatWouldPassACapIsRefusedWholeAndTheLastThatFitsIsKept) {
    // Gives a file of exactly that many bytes, header included, whose used part reaches its end.
    const auto filler = [](int end) { return with_header(std::string(end - 4, '\0')); };
    // Each file has room for one more record. For the last four the limit is on where a record
    // begins, because references have two or three bytes: a butchery record at 65534 is accepted
    // although its 4 bytes end at 65538, and the next would begin beyond 65535.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"SITE.CT~", 4 + 30 * 2183, "2184 context records"},
        {"SITE.AU~", 4 + 10 * 6552, "6553 auxiliary records"},
        {"SITE.BT~", 65534, "butchery file is full at 65535"},
        {"SITE.AG~", 65534, "dental aging file is full at 65535"},
        {"SITE.MS~", 16777214, "measurement file is full at 16777215"},
        {"SITE.CM~", 16777214, "comment file is full at 16777215"},
    };
    const AuxiliaryData items{"text", {Measurement::of(1, 2)}, {{1, 2, 0}}, {{lm1, 2}}};
    const Bone kept =
        bone("A", "").noted("text").measured({{1, 2}}).butchered({{1, 2, 0}}).aged({{lm1, 2}});
    for (const auto& [name, end, limit] : cases) {
        write_set("SITE", {});
        write_file(name, filler(end));
        Folder before_refusal;
        const Outcome outcome = with_set(Access::update, [&](FileSet& set) {
            set.file_entry({}, "A", items);
            set.update_headers();
            before_refusal = read_folder();
            EXPECT_THROW(set.file_entry({}, "B", items), LimitReached);
            // Writes headers again after the refusal, so that anything the refused entry had left
            // counted would show in the comparison below.
            set.update_headers();
            // Throws once more, this time out of the work, so that the message reaches the
            // Outcome.
            set.file_entry({}, "B", items);
        });
        EXPECT_TRUE(failed_with(outcome, limit));
        // Compared as a plain truth value, since a failing EXPECT_EQ would print files of up to 16
        // MB.
        EXPECT_TRUE(read_folder() == before_refusal) << limit;
        EXPECT_EQ(read_set("SITE"), Bones{kept});
    }
}

}  // namespace
}  // namespace faunarc::test
