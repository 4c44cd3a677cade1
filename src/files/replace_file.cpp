#include "files/replace_file.hpp"

#include "base/text.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Before the umask is applied.
constexpr mode_t c_new_file_mode = 0666;
constexpr mode_t c_permission_bits = 07777;
constexpr const char* c_access_list = "system.posix_acl_access";

/// Where a chain of symbolic links ends, even if nothing is there yet. The chain has no loop.
fs::path follow_links(fs::path path)
{
    for (;;) {
        std::error_code no_link;
        const fs::path target = fs::read_symlink(path, no_link);
        if (no_link)
            return path;
        path = path.parent_path() / target;
    }
}

bool write_all(int file, std::span<const std::byte> content)
{
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written > 0)
            content = content.subspan(written);
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

/// For a device such as /dev/null, which has no content to lose and must stay what it is.
bool write_in_place(const fs::path& path, std::span<const std::byte> content)
{
    const int file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = write_all(file, content);
    return close(file) == 0 && written;
}

/// Creates a file of a new name beside `target`; answers its descriptor, or -1.
int create_draft(const fs::path& target, mode_t mode, fs::path& draft)
{
    for (int attempt = 0;; ++attempt) {
        draft = target.parent_path() / formatted(".zindo-%d-%d.tmp", getpid(), attempt);
        const int file = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
}

/// Also takes away a list that the draft has inherited from its directory.
bool copy_access_list(int file, const fs::path& original)
{
    const auto there_is_none = [] { return errno == ENODATA || errno == ENOTSUP; };
    std::vector<char> list(XATTR_SIZE_MAX);
    const ssize_t size = getxattr(original.c_str(), c_access_list, list.data(), list.size());
    if (size >= 0)
        return fsetxattr(file, c_access_list, list.data(), size, 0) == 0;
    return there_is_none() && (fremovexattr(file, c_access_list) == 0 || there_is_none());
}

/// As far as we may: a memory stick that knows no owners must still take the song. What cannot be
/// kept narrows access.
void copy_rights(int file, const fs::path& original, const struct stat& old)
{
    mode_t mode = old.st_mode & c_permission_bits;
    if (fchown(file, old.st_uid, old.st_gid) != 0 && fchown(file, geteuid(), old.st_gid) != 0)
        mode &= ~S_IRWXG | (mode & S_IRWXO) << 3;  // Another group gets no more than anyone.
    if (!copy_access_list(file, original))
        mode &= S_IRWXU;
    fchmod(file, mode);
}

/// Makes a new name in the directory last, where the file system can.
void sync_directory_of(const fs::path& path)
{
    const int directory = open((path.parent_path() / ".").c_str(), O_RDONLY | O_CLOEXEC);
    if (directory < 0)
        return;
    fsync(directory);
    close(directory);
}

bool write_and_rename(const fs::path& target, std::span<const std::byte> content,
                      const struct stat* old)
{
    fs::path draft;
    const int file =
        create_draft(target, old != nullptr ? S_IRUSR | S_IWUSR : c_new_file_mode, draft);
    if (file < 0)
        return false;
    if (old != nullptr)
        copy_rights(file, target, *old);

    const bool written = write_all(file, content) && fsync(file) == 0;
    if (close(file) != 0 || !written || rename(draft.c_str(), target.c_str()) != 0) {
        unlink(draft.c_str());
        return false;
    }
    sync_directory_of(target);
    return true;
}

}  // namespace

bool replace_file(const fs::path& path, std::span<const std::byte> content)
{
    struct stat old {};
    if (stat(path.c_str(), &old) != 0)
        return errno == ENOENT && write_and_rename(follow_links(path), content, nullptr);
    if (!S_ISREG(old.st_mode))
        return write_in_place(path, content);
    // Renaming asks only the directory, and would go over a file that its owner has protected.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 &&
           write_and_rename(follow_links(path), content, &old);
}
