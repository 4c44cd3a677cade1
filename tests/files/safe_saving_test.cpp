/*
 * Runs the same checks on saving a song and saving the settings: a failed save must leave the old
 * file whole, and a successful one must respect permissions, access lists, links and pipes. The
 * helpers change limits or the user id of the whole process around a single save and restore them
 * before returning. Tests that need root or access lists skip themselves where these are lacking.
 */
#include "files/files_test.hpp"
#include "files/midifile.hpp"
#include "files/optionsfile.hpp"
#include "files/song_bytes.hpp"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing::StartsWith;

namespace {

// The customary id of the unprivileged user on Linux.
constexpr uid_t c_nobody = 65534;

/// Runs for the song and for the settings.
struct SafeSaving : files_test, testing::WithParamInterface<std::string> {
    bool is_song() const { return GetParam() == "Song"; }
    // Enough of the first bytes to tell that the right kind of file was written.
    std::string beginning() const { return is_song() ? "MThd" : "#\n# Zindo"; }

    bool save(const std::string& name)
    {
        return is_song() ? midifile{name}.write(engine.get())
                         : optionsfile{name}.write(engine.get());
    }

    bool save_to_full_disk(const std::string& name)
    {
        rlimit usual{};
        getrlimit(RLIMIT_FSIZE, &usual);
        // Files may grow to 20 bytes, less than either kind of file needs. Only the soft limit is
        // lowered, because an ordinary process could not raise the hard one again.
        const rlimit full{20, usual.rlim_max};
        // Without this, exceeding the limit would kill the process instead of making the write
        // fail.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
        const bool saved = save(name);
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, handler);
        return saved;
    }

    bool save_without_privileges(const std::string& name)
    {
        const uid_t user = geteuid();
        // Root may write to any file, which would make permission checks pointless. Another user
        // simply stays as is.
        EXPECT_EQ(seteuid(user == 0 ? c_nobody : user), 0);
        const bool saved = save(name);
        EXPECT_EQ(seteuid(user), 0);
        return saved;
    }
};

INSTANTIATE_TEST_SUITE_P(, SafeSaving, testing::Values("Song", "Settings"),
                         [](const auto& test) { return test.param; });

TEST_P(SafeSaving, FullDiskLeavesTheOldFileAndNothingElse)
{
    fs::create_directory("disk");
    write_file("disk/old", "precious");
    EXPECT_FALSE(save_to_full_disk("disk/old"));
    EXPECT_FALSE(save_to_full_disk("disk/new"));
    EXPECT_EQ(read_file("disk/old"), "precious");
    // The one entry is the old file, so neither "new" nor a temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator{"disk"}, {}), 1);
}

TEST_P(SafeSaving, ProtectedFileIsNotReplaced)
{
    write_file("old", "precious");
    // Anyone may create and rename files here, so the refusal has to come from the mode of the
    // file itself. Saving "new" confirms that the directory is open.
    chmod(".", 0777);
    chmod("old", 0444);
    EXPECT_FALSE(save_without_privileges("old"));
    EXPECT_EQ(read_file("old"), "precious");
    EXPECT_TRUE(save_without_privileges("new"));
}

TEST_P(SafeSaving, ImpossibleNamesFail)
{
    fs::create_directory("folder");
    fs::create_symlink("loop", "loop");
    // The link "loop" points to itself and can never be resolved.
    for (const char* name : {"", "folder", "missing/file", "loop"})
        EXPECT_FALSE(save(name)) << name;
    // 255 bytes is the usual limit for a name, which leaves no room for a suffix on a temporary
    // name.
    EXPECT_TRUE(save(std::string(255, 'n')));
}

TEST_P(SafeSaving, OldFileKeepsItsPermissionsAndNewFileFollowsTheUmask)
{
    // Longer than what is saved, so a leftover tail would show in the comparison with "new".
    write_file("old", std::string(10'000, 'x'));
    chmod("old", 0664);
    // A new file gets 0666 without the bits of 027, which is 0640.
    const mode_t usual = umask(027);
    EXPECT_TRUE(save("old"));
    EXPECT_TRUE(save("new"));
    umask(usual);
    EXPECT_EQ(fs::status("old").permissions(), fs::perms{0664});
    EXPECT_EQ(fs::status("new").permissions(), fs::perms{0640});
    EXPECT_EQ(read_file("old"), read_file("new"));
}

TEST_P(SafeSaving, OldFileKeepsItsAccessListAndInheritsNone)
{
    constexpr const char* own_list = "system.posix_acl_access";
    // The owner and user 7 may read and write, the group and all others nothing.
    const std::string shared = bytes("02000000  01000600FFFFFFFF 0200060007000000 04000000FFFFFFFF"
                                     "10000600FFFFFFFF 20000000FFFFFFFF");
    const auto list_of = [&](const char* name) {
        std::string list(100, '\0');
        // A missing list makes getxattr return -1, which becomes an empty string here.
        list.resize(std::max(getxattr(name, own_list, list.data(), list.size()), 0L));
        return list;
    };
    write_file("shared", "old");
    write_file("plain", "old");
    if (setxattr("shared", own_list, shared.data(), shared.size(), 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the file system has no access control lists";
    EXPECT_TRUE(save("shared"));
    EXPECT_EQ(list_of("shared"), shared);

    // New files in this directory now inherit the list. A save that works through a new file must
    // remove it again, since "plain" had none.
    ASSERT_EQ(setxattr(".", "system.posix_acl_default", shared.data(), shared.size(), 0), 0);
    EXPECT_TRUE(save("plain"));
    EXPECT_EQ(list_of("plain"), "");
}

TEST_P(SafeSaving, AGroupThatCannotBeKeptHandsNoRightsToAnother)
{
    write_file("old", "old");
    if (chown("old", c_nobody, 4321) != 0)
        GTEST_SKIP() << "only root can make such a file";
    chmod(".", 0777);
    chmod("old", 0664);
    // The user cannot give a file to group 4321, so the group's right to write is dropped: 0664
    // becomes 0644.
    EXPECT_TRUE(save_without_privileges("old"));
    EXPECT_EQ(fs::status("old").permissions(), fs::perms{0644});
}

TEST_P(SafeSaving, SymbolicLinksAreWrittenThrough)
{
    fs::create_directory("folder");
    fs::create_symlink("folder/second", "first");
    // The target is relative to the link's own folder, so the chain ends at folder/real.
    fs::create_symlink("real", "folder/second");
    for (const char* state : {"dangling", "existing"}) {
        SCOPED_TRACE(state);
        EXPECT_TRUE(save("first"));
        EXPECT_TRUE(fs::is_symlink("first") && fs::is_symlink("folder/second"));
        EXPECT_THAT(read_file("folder/real"), StartsWith(beginning()));
        // Prepares the second round, in which the end of the chain exists.
        write_file("folder/real", "old");
    }
}

TEST_P(SafeSaving, WhatIsNoRegularFileIsWrittenToRatherThanReplaced)
{
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_FALSE(save("pipe")) << "nobody reads it";

    // Opening without blocking returns at once although nobody writes yet. The save then runs in
    // this same thread, so its output must fit into the pipe's buffer.
    const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
    EXPECT_TRUE(save("pipe"));
    std::string received(64, '\0');
    EXPECT_GT(read(reader, received.data(), received.size()), 0);
    close(reader);
    EXPECT_THAT(received, StartsWith(beginning()));
    EXPECT_TRUE(fs::is_fifo("pipe"));
}

}  // namespace
