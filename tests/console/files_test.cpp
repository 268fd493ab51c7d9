/*
 * Checks how files are opened, read, written, replaced and reported. Pieces of work run in a
 * sandbox, and the tests then compare the files left behind, the messages shown and, for
 * replacements, the order of steps that reached the disk. Those steps are caught by a disk.allows
 * hook, which records each one and returns true to let it go ahead. Several tests open a file in
 * capitals that was made in small letters, and expect to reach the same one.
 */
#include "console/files.h"

#include <fstream>

#include "console/cached_file.h"
#include "console/errors.h"
#include "console/text_file.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using Files = Sandbox;

// Makes room for count bytes, lets the reader fill it and cuts off what it did not fill, so a
// short read at the end of a file gives a shorter string rather than one padded with zeros.
std::string read_some(std::size_t count, const std::function<std::size_t(WritableBytes)>& read) {
    std::string bytes(count, '\0');
    return bytes.erase(read(std::as_writable_bytes(std::span(bytes))));
}

TEST(Bytes, CompareAsUnsignedValues) {
    EXPECT_EQ(compare_bytes(bytes_of("XYZ"), bytes_of("XYW")), 3);
    EXPECT_EQ(compare_bytes(bytes_of("XY"), bytes_of("XY")), 0);
    // 0x64 is 100 and 0xC8 is 200, hence -100. As signed characters the second would be -56 and
    // the difference 156, with the wrong sign.
    EXPECT_EQ(compare_bytes(bytes_of("\x64"), bytes_of("\xC8")), -100);
}

// Does the same random steps on a stream and on a string, and expects them to agree throughout.
// The seed is fixed, so a failure comes back in the next run.
TEST_F(Files, AStreamReadsWhatWasWrittenWhereverAndHoweverMuch) {
    std::mt19937 random(1);
    std::string model;
    EXPECT_TRUE(finished(run([&] {
        Stream stream = open_or_exit("file", OpenMode::create);
        for (int step = 0; step < 2000; ++step) {
            // One step in three works at the very end, where writes make the file grow and reads
            // find nothing. A place is never beyond the end, since the string could not follow a
            // gap.
            const std::size_t place =
                random() % 3 == 0 ? model.size() : random() % (model.size() + 1);
            // Mostly under 40 bytes, but up to 89999 in every hundredth step, so that small and
            // large transfers are mixed on one stream.
            const std::size_t count = random() % (step % 100 == 0 ? 90000 : 40);
            stream.seek(static_cast<Offset>(place));
            if (random() % 2 == 0) {
                const std::string bytes(count, static_cast<char>(step));
                stream.write(bytes);
                // Overwrites what is there and grows past the end, as a write to a file does;
                // substr likewise stops at the end, as a read does.
                model.replace(place, count, bytes);
            } else {
                ASSERT_EQ(read_some(count, [&](WritableBytes into) { return stream.read(into); }),
                          model.substr(place, count));
            }
        }
        stream.close();
    })));
    EXPECT_EQ(read_file("file"), model);
}

// A file far larger than what small reads keep: blocks at every power of two apart, some of which
// must share a place in what is kept, each read twice in turn.
TEST_F(Files, AStreamTellsApartBlocksThatItKeepsInTheSamePlace) {
    // Eighteen places: 0, and the powers of two from 4096 to 268435456.
    std::vector<Offset> places = {0};
    for (Offset place = 4096; place <= Offset{1} << 28; place *= 2) {
        places.push_back(place);
    }
    write_file("large", "");
    // The longest text, "block 268435456", has 15 characters and so fits in the 16 bytes past the
    // last place. Growing the file by its size alone spares writing what lies between the blocks.
    std::filesystem::resize_file("large", places.back() + 16);
    {
        std::fstream file("large", std::ios::in | std::ios::out | std::ios::binary);
        for (const Offset place : places) {
            file.seekp(place) << "block " << place;
        }
    }
    EXPECT_TRUE(finished(run([&] {
        Stream stream = open_or_exit("large", OpenMode::read);
        // The second round meets whatever the first has left behind, so a block kept under the
        // wrong place would show up as another block's number.
        for (int round = 0; round < 2; ++round) {
            for (const Offset place : places) {
                const std::string expected = "block " + std::to_string(place);
                stream.seek(place);
                EXPECT_EQ(read_some(expected.size(),
                                    [&](WritableBytes into) { return stream.read(into); }),
                          expected);
            }
        }
    })));
}

TEST_F(Files, AreCachedWhileThereIsRoomAndReadAlikeEitherWay) {
    // The sizes are 1024 and 1000 bytes, and the room set aside below lies between what the two
    // need.
    write_files({{"large", repeat("x", 1020) + "tail"}, {"small", repeat("x", 996) + "tail"}});
    EXPECT_TRUE(finished(run([] {
        cached_init(memory_top() - 0x1000 - 95);
        // The large file does not fit and the small one does. The second small one no longer fits
        // although the first is gone by then, so letting go of a file does not give its room back.
        for (const auto& [name, in_memory] :
             {std::pair("large", false), {"small", true}, {"small", false}}) {
            CachedFile file = cached_open(name, OpenMode::read);
            EXPECT_EQ(std::holds_alternative<MemoryFile>(file), in_memory) << name;
            cached_seek(file, cached_size(file) - 14);
            // From 14 before the end, ten further on is 4 before it. The read asks for 14 bytes
            // and gets the 4 that are left.
            cached_seek(file, 10, From::here);
            EXPECT_EQ(read_some(14, [&](WritableBytes into) { return cached_read(into, file); }),
                      "tail");
            EXPECT_EQ(cached_tell(file), file_size(name));
        }
    })));
}

TEST_F(Files, ASecondWriterIsTurnedAwayBeforeAnythingChanges) {
    write_file("file", "years of work");
    const Outcome outcome = run([] {
        // Has to be a named variable: it keeps the file held while the second open is tried.
        const Stream first = open_or_exit("file", OpenMode::update);
        // OpenMode::create would empty the file, so the text still being there at the end shows
        // that the refusal came first.
        open_or_exit("FILE", OpenMode::create);
    });
    EXPECT_TRUE(failed_with(outcome, "Cannot open FILE\n  (another program is writing it)"));
    EXPECT_TRUE(outcome.paused_at("Cannot open FILE"));
    EXPECT_EQ(read_file("file"), "years of work");
}

// The folders of the path table are padded with blanks before the drive, as the screen shows them.
TEST_F(Files, StandardErrorNamesAFileWithoutTheBlanksThatLeadItOnTheScreen) {
    const std::string padded = std::string(18, ' ') + "A:\\NONE";
    // The complaint must lose the 18 blanks, while the pause on the screen must still show them.
    // The space before "File error" stays, so only blanks directly in front of the name are
    // dropped. The second case wraps one error in another, which puts the advice between the name
    // and the cause.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { open_or_exit(padded, OpenMode::read); },
         "Cannot open A:\\NONE\n  (No such file or directory)\n"},
        {[&] { throw FileError(FileError(padded, "Input/output error"), "Run it again."); },
         " File error on A:\\NONE\nRun it again.\n  (Input/output error)\n"},
        {[&] { throw BadLine(padded, 3, "no such code"); }, "A:\\NONE, line 3: no such code\n"},
    };
    for (const auto& [piece, complaint] : cases) {
        const Outcome outcome = run(piece);
        EXPECT_EQ(outcome.complaint, complaint);
        EXPECT_TRUE(outcome.paused_at(padded)) << complaint;
    }
}

// Whole and synced before the rename, and the folder synced after it; till then the old file
// stands, locked against other writers.
TEST_F(Files, AReplacementTakesTheNameOnlyWhenItIsClosed) {
    write_file("old", "years of work");
    std::vector<DiskStep> steps;
    // Set before the run so that no step is missed; the list lives outside the piece and can be
    // read once it has ended.
    disk.allows = [&](const DiskStep& step) {
        steps.push_back(step);
        return true;
    };
    const Outcome outcome = run([] {
        Stream replacement = open_or_exit("OLD", OpenMode::replace);
        replacement.write("new");
        replacement.flush();
        // Flushed bytes are to be found under the name with the dollar sign only, and the old name
        // still gives the old text.
        EXPECT_EQ(read_file("old"), "years of work");
        EXPECT_EQ(read_file("old$"), "new");
        EXPECT_THROW(open_or_exit("old", OpenMode::update), CannotOpen);
        replacement.close();
    });
    EXPECT_TRUE(finished(outcome));
    EXPECT_EQ(read_file("old"), "new");
    EXPECT_FALSE(exists("old$"));
    std::vector<std::pair<DiskStep::Kind, std::string>> seen;
    for (const DiskStep& step : steps) {
        // Writes are left out because their number depends on buffering; the order of the other
        // steps is what counts.
        if (step.kind != DiskStep::write) {
            seen.emplace_back(step.kind, step.file);
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::pair<DiskStep::Kind, std::string>>{{DiskStep::sync, "old$"},
                                                                   {DiskStep::rename, "old"},
                                                                   {DiskStep::sync_directory, ""},
                                                                   {DiskStep::close, ""}}));
}

// The disk is set to work on a long replacement as it grows, from its start and in order, but
// only the sync before the rename keeps anything.
TEST_F(Files, ALongReplacementIsWrittenBackAsItGrowsAndStillSyncedWholeBeforeItTakesItsName) {
    std::vector<DiskStep> steps;
    disk.allows = [&](const DiskStep& step) {
        if (step.kind != DiskStep::write) {
            steps.push_back(step);
        }
        return true;
    };
    // 300 blocks of 65536 bytes make 19660800, long enough for several stretches to be started
    // before the close.
    const std::string block(65536, 'x');
    constexpr int blocks = 300;
    EXPECT_TRUE(finished(run([&] {
        Stream replacement = open_or_exit("LONG", OpenMode::replace);
        for (int written = 0; written < blocks; ++written) {
            replacement.write(block);
        }
        replacement.flush();
        // The names without bytes show what would be left if only synced data survived. After the
        // flush that is still an empty file, although write-backs have begun.
        EXPECT_EQ(disk.names_without_bytes().at("LONG$"), "") << "a write-back kept the file";
        replacement.close();
    })));
    EXPECT_EQ(file_size("LONG"), std::ssize(block) * blocks);
    Offset begun = 0;
    std::size_t step = 0;
    // Each stretch has to start where the one before it ended, so begun is both the next offset
    // expected and the total so far.
    for (; step < steps.size() && steps[step].kind == DiskStep::write_back; ++step) {
        EXPECT_EQ(steps[step].offset, begun);
        begun += steps[step].length;
    }
    EXPECT_GE(step, 2U) << "stretches begun";
    EXPECT_LE(begun, file_size("LONG"));
    // The tail may be left to the final sync, but more than half must have been started earlier.
    EXPECT_GT(begun, file_size("LONG") / 2);
    // An ASSERT, because the two lines after it index into the list. The four steps left are the
    // sync, the rename, the sync of the folder and the close.
    ASSERT_EQ(steps.size(), step + 4);
    EXPECT_EQ(steps[step].kind, DiskStep::sync);
    EXPECT_EQ(steps[step + 1].kind, DiskStep::rename);
}

// No file called NEW exists until the first replacement is closed, so the second cannot be turned
// away by a lock on an old file. The first must still close normally afterwards.
TEST_F(Files, ASecondReplacementOfANewNameIsTurnedAwayAndLeavesTheFirstAlone) {
    EXPECT_TRUE(finished(run([] {
        Stream first = open_or_exit("NEW", OpenMode::replace);
        first.write("first");
        EXPECT_THROW(open_or_exit("NEW", OpenMode::replace), CannotOpen);
        first.close();
    })));
    EXPECT_EQ(read_file("NEW"), "first");
}

// The first replacement goes out of scope unclosed, which must drop its text and leave no file
// with a dollar sign beside the target or the link. The second is closed, and must replace the
// file that the link points to, not the link itself.
TEST_F(Files, AReplacementLeftUnclosedLeavesTheOldFileAndTheLinkToIt) {
    write_file("target", "years of work");
    std::filesystem::create_symlink("target", "link");
    EXPECT_TRUE(finished(run([] {
        Stream replacement = open_or_exit("link", OpenMode::replace);
        replacement.write("half");
        replacement.flush();
    })));
    EXPECT_EQ(read_file("link"), "years of work");
    EXPECT_FALSE(exists("target$") || exists("link$"));
    EXPECT_TRUE(finished(run([] {
        Stream replacement = open_or_exit("link", OpenMode::replace);
        replacement.write("whole");
        replacement.close();
    })));
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_EQ(read_file("target"), "whole");
}

// On Linux every write to /dev/full fails for want of space. A single byte may wait in a buffer
// until the close, so the test does not ask which of the two calls reports it.
TEST_F(Files, AFullDeviceIsAFileError) {
    const Outcome outcome = run([] {
        Stream stream = open_or_exit("/dev/full", OpenMode::append);
        stream.write("x");
        stream.close();
    });
    EXPECT_TRUE(failed_with(outcome, " File error on /dev/full"));
    EXPECT_EQ(outcome.bells, 10);
}

TEST_F(Files, TextIsReadInWholeLinesUpToControlZAndNoFurtherThanItsFormatAllows) {
    // The limit counts neither the carriage return nor anything from control-Z on: 4 for "one" and
    // its newline, 1 for the empty line, 301 for the long one and 4 for "last" make 310. That is
    // just allowed below, and 309 is refused as soon as the file is opened.
    write_file("text", "one\r\n\n" + repeat("x", 300) + "\nlast\x1Ahidden\n");
    std::vector<std::string> lines;
    run([&] {
        for (TextFile file("text", 310); const auto line = file.read_line();) {
            lines.emplace_back(*line);
        }
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", repeat("x", 300), "last"}));
    EXPECT_TRUE(failed_with(run([] { TextFile("text", 309); }),
                            "Limit reached: text can hold at most 309 bytes."));
}

}  // namespace
}  // namespace faunarc::test
