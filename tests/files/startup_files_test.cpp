/*
 * Runs the start-up and shut-down file handling against an engine and compares what it prints,
 * word for word, with the files it is meant to touch. The fixture's helpers wrap the calls in
 * printed_by, so a test prepares files and HOMEPATH, calls a helper and then checks the output,
 * the globals and the files on disk. HOMEPATH and global_filename belong to the whole process, so
 * a test sets what it depends on before the call.
 */
#include "files/files_test.hpp"
#include "files/midifile.hpp"
#include "files/song_bytes.hpp"
#include "files/startup_files.hpp"

#include <cstdlib>
#include <sys/resource.h>

using testing::HasSubstr;

namespace {

struct StartupFiles : files_test {
    std::string start_and_end()
    {
        return printed_by([&] {
            read_configuration(*engine);
            write_settings(*engine);
        });
    }

    std::string load(const std::string& name)
    {
        global_filename = name;
        return printed_by([&] { load_startup_song(*engine); });
    }
};

TEST_F(StartupFiles, ConfigurationLivesInsideTheHomeDirectory)
{
    std::filesystem::create_directory("home");
    write_file("home/.zindorc", "[midi-clock-mod-ticks]\n12");
    write_file("home/.zindousr", "[user-midi-bus-definitions]\n1\n[user-midi-bus-0]\nRack\n");
    setenv("HOMEPATH", "home", 1);
    EXPECT_EQ(start_and_end(),
              "Reading [home/.zindorc]\nReading [home/.zindousr]\nWriting [home/.zindorc]\n");
    EXPECT_EQ(global_user_midi_bus_definitions[0].alias, "Rack");
    // The 12 has gone from the file into the settings and back out.
    EXPECT_THAT(read_file("home/.zindorc"), HasSubstr("\n\n[midi-clock-mod-ticks]\n12\n"));
}

TEST_F(StartupFiles, FailuresAreReported)
{
    setenv("HOMEPATH", "gone", 1);
    EXPECT_EQ(start_and_end(), "Reading [gone/.zindorc]\nError Reading [gone/.zindorc]\n"
                               "Reading [gone/.zindousr]\nError Reading [gone/.zindousr]\n"
                               "Writing [gone/.zindorc]\nError writing [gone/.zindorc]\n");
    unsetenv("HOMEPATH");
    // One line per call here, where a known directory gives lines for each file.
    EXPECT_EQ(start_and_end(), repeated("Error calling getenv( \"HOMEPATH\" )\n", 2));
}

TEST_F(StartupFiles, SongThatLoadsOrIsNotThereYetKeepsItsName)
{
    write_file("set.zdo", bytes(song({track_for(40)})));
    for (const char* name : {"set.zdo", "new.zdo"}) {
        EXPECT_EQ(load(name), "");
        EXPECT_EQ(global_filename, name);
    }
    // Looking for new.zdo has not cleared the song that the first pass loaded.
    EXPECT_TRUE(engine->is_active(40));
}

TEST_F(StartupFiles, UnreadableSongIsReportedAndOutOfReachOfSave)
{
    // The second track stops after the note number 3C, with no velocity. Pattern 40 from the first
    // track stays loaded, so the name must change, or a save would replace the broken file with
    // half a song.
    write_file("broken.zdo", bytes(song({track_for(40), track("00 903C")})));
    EXPECT_EQ(load("broken.zdo"), "Error Reading [broken.zdo]\n");
    EXPECT_EQ(global_filename, "untitled.zdo");
    EXPECT_TRUE(engine->is_active(40));
}

// AddressSanitizer ends the program where an allocation fails.
#ifndef __SANITIZE_ADDRESS__
TEST_F(StartupFiles, SongTooLargeForMemoryIsUnreadable)
{
    constexpr rlim_t memory = 1L << 30;
    write_file("huge.zdo", "MThd");
    // The file grows to 2 GiB without its contents being written, twice the address space allowed
    // below.
    std::filesystem::resize_file("huge.zdo", 2 * memory);
    rlimit usual{};
    getrlimit(RLIMIT_AS, &usual);
    const rlimit small{memory, usual.rlim_max};
    setrlimit(RLIMIT_AS, &small);
    EXPECT_EQ(load("huge.zdo"), "Error Reading [huge.zdo]\n");
    EXPECT_FALSE(midifile{"huge.zdo"}.replace_song(engine.get()));
    // The limit holds for the whole process, so later tests would run short of memory without
    // this.
    setrlimit(RLIMIT_AS, &usual);
}
#endif

}  // namespace
