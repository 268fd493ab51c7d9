/*
 * Checks where each setting comes from when the command line, the configuration file and the
 * built-in defaults disagree. The tests write the file byte by byte, read the settings through the
 * sandbox, and compare paths and option words with what should have won.
 */
#include "fileset/config.h"

#include "fileset/command_line.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class Config : public Sandbox {
protected:
    Settings settings_for(const std::vector<std::string>& words) {
        Settings settings;
        run([&] { settings = read_settings(words, "cds"); });
        return settings;
    }

    const std::string default_path = repeat(" ", 18) + "A:";
};

TEST_F(Config, TheCommandLineWinsOverTheFileAndTheFileOverTheDefaults) {
    write_options({{3, 1}, {4, 5}, {14, -2}});
    // The explicit length 13 keeps the NUL and the junk behind it, at which a plain literal would
    // end; the path must stop at that NUL.
    patch_file("CONFIG.CF~", 0, std::string("C:\\CODES\0junk", 13));
    patch_file("CONFIG.CF~", 20, "overridden");
    // This path fills its 20 bytes and has no NUL, so the next field, at 60, must not run into it.
    patch_file("CONFIG.CF~", 40, "C:\\TWENTY\\CHARACTERSC:\\ALT" + std::string(1, '\0'));

    const Settings settings = settings_for({"-dB:", "-dC:\\DATA", "-Dx", "-tx", "stray", "-1Site"});
    EXPECT_EQ(settings.paths[Directory::code], "C:\\CODES");
    EXPECT_EQ(settings.paths[Directory::data], "C:\\DATA");
    EXPECT_EQ(settings.paths[Directory::subfile], "C:\\TWENTY\\CHARACTERS");
    EXPECT_EQ(settings.paths[Directory::alternative_context], "C:\\ALT");
    EXPECT_EQ(settings.paths[Directory::work], default_path);
    EXPECT_EQ(settings.set.name, "Site");
    EXPECT_EQ(settings.options.words,
              (std::array<std::int16_t, 15>{0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2}));
}

TEST_F(Config, AShortFileKeepsDefaultPathsAndGivesWordsThatActAsDefaults) {
    // These 22 bytes end two characters into the second path, which therefore keeps the other 18
    // of its default. The option words are missing altogether and read as -1, which counts as off.
    write_file("CONFIG.CF~", repeat("c", 20) + "dd");
    const Settings settings = settings_for({});
    EXPECT_EQ(settings.paths[Directory::data], "dd" + default_path.substr(2));
    EXPECT_EQ(settings.paths[Directory::output], default_path);
    EXPECT_EQ(settings.options[Option::print_descriptions], -1);
    EXPECT_FALSE(settings.options.is_on(Option::print_descriptions));
    EXPECT_EQ(settings.options.levels_to_total(), 3);
}

}  // namespace
}  // namespace faunarc::test
