#include "platform/core/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace br {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

/// Flushes a directory's entries (a rename or a new file name) to the device.
bool syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a directory; their renames are as durable as they get.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

fs::path directoryOf(const fs::path& file) {
    const fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

}  // namespace

FileStorage& FileStorage::machine() {
    static FileStorage storage;
    return storage;
}

Storage::ReadStatus FileStorage::read(const fs::path& file, size_t maxBytes, std::string& text,
                                      std::string& error) {
    // Without blocking: a pipe in place of the file would otherwise wait for a writer forever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a parent is not a directory yet, so there is no file either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        error = "cannot be opened: " + errnoText(errno);
        return ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a regular file";
        ::close(fd);
        return ReadStatus::NotAFile;
    }
    ReadStatus status = ReadStatus::Ok;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot be read: " + errnoText(errno);
            status = ReadStatus::Failed;
            break;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            status = ReadStatus::TooLarge;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return status;
}

namespace {

/// The file a save replaces: `path` itself, or, when it is a symbolic link (a settings file kept
/// elsewhere and linked in), the file the links lead to, so the link stays a link.
fs::path saveTarget(const fs::path& path) {
    fs::path target = path;
    // A loop of links is not followed for ever; the rename then replaces the last link seen.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : directoryOf(target) / next;
    }
    return target;
}

}  // namespace

std::optional<Storage::WriteError> FileStorage::writeAtomically(const fs::path& path, std::string_view text,
                                                                std::string_view tempSuffix) {
    const fs::path file = saveTarget(path);
    const fs::path dir = directoryOf(file);
    std::error_code ec;
    if (fs::create_directories(dir, ec)) {
        syncDirectory(directoryOf(dir));
    } else if (ec) {
        return WriteError{"cannot create the directory " + dir.string(), ec.message()};
    }

    std::string tempName = file.string();
    tempName += tempSuffix;
    tempName += "XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return WriteError{"cannot create a temporary file in " + dir.string(), errnoText(errno)};

    std::optional<WriteError> failure;
    if (!writeAll(fd, text)) {
        failure = WriteError{"cannot write the temporary file", errnoText(errno)};
    } else if (::fsync(fd) != 0) {
        failure = WriteError{"cannot sync the temporary file", errnoText(errno)};
    }
    if (::close(fd) != 0 && !failure)
        failure = WriteError{"cannot close the temporary file", errnoText(errno)};
    if (!failure && ::rename(tempName.c_str(), file.c_str()) != 0)
        failure = WriteError{"cannot rename the temporary file to " + file.string(), errnoText(errno)};
    if (failure) {
        ::unlink(tempName.c_str());
        return failure;
    }
    if (!syncDirectory(dir)) return WriteError{"cannot sync the directory " + dir.string(), errnoText(errno)};
    return std::nullopt;
}

int FileStorage::moveIfFree(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // File systems without a no-replace rename: check first (the game is the only writer here).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void FileStorage::removeStartingWith(const fs::path& file, std::string_view prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(directoryOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code removeError;
        if (path.filename().string().starts_with(prefix)) fs::remove(path, removeError);
    }
}

std::vector<fs::path> FileStorage::list(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

}  // namespace br
