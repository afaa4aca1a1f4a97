// The machine's files for the wasm32-wasi build: FileStorage on C stdio and the few POSIX calls
// WASI has (its libc++ has no file-system library and no streams). The host decides which folders
// the program sees (a WASI preopen: Node's runner gives it the project and a scratch folder).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/Storage.h"

namespace br {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) {
    return std::strerror(err);
}

// A bare name such as "save.json" has an empty parent, which opendir() could not open; "." stands
// for the same folder.
fs::path directoryOf(const fs::path& file) {
    const fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

bool isDirectory(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: returns 0 or the errno of the step that failed.
int makeDirectories(const fs::path& dir) {
    // Ends the recursion at the deepest folder that already exists.
    if (dir.empty() || isDirectory(dir)) return 0;
    const fs::path parent = dir.parent_path();
    // The parent of "/" is "/" again, so without the second test the recursion would not end
    // there.
    if (!parent.empty() && parent != dir)
        if (const int err = makeDirectories(parent)) return err;
    // EEXIST counts as done: for "a/b/" the parent step has already made "a/b", and mkdir then
    // finds it there.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    return 0;
}

// Six letters that differ from call to call, for a temporary file's name.
std::string uniqueLetters() {
    static unsigned long counter = 0;
    // The counter separates calls made within the same second. The letters are base-26 digits,
    // lowest first: 27 would give "bbaaaa".
    unsigned long n = static_cast<unsigned long>(std::time(nullptr)) * 7919u + ++counter * 104729u;
    std::string letters;
    for (int i = 0; i < 6; ++i, n /= 26)
        letters += static_cast<char>('a' + n % 26);
    return letters;
}

}  // namespace

FileStorage& FileStorage::machine() {
    static FileStorage storage;
    return storage;
}

// Appends to `text` without clearing it, so whatever it already holds counts toward maxBytes.
// After TooLarge or a read error, the chunks read so far stay in it.
Storage::ReadStatus FileStorage::read(const fs::path& file, size_t maxBytes, std::string& text,
                                      std::string& error) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        error = "cannot be opened: " + errnoText(errno);
        return ReadStatus::Failed;
    }
    struct stat info {};
    // Asks about the open stream rather than the path, so the answer concerns the very file about
    // to be read. Some C libraries open a directory for reading without complaint.
    if (::fstat(::fileno(in), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a regular file";
        std::fclose(in);
        return ReadStatus::NotAFile;
    }
    ReadStatus status = ReadStatus::Ok;
    char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // Tested before appending, so the text does not grow past the limit: with 10000 allowed
        // and a 12000-byte file, the first 8192 bytes fit and the next 3808 are refused.
        if (text.size() + n > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            status = ReadStatus::TooLarge;
            break;
        }
        text.append(buffer, n);
    }
    // fread() returns 0 both at the end and on an error; ferror() tells them apart.
    if (status == ReadStatus::Ok && std::ferror(in)) {
        error = "cannot be read: " + errnoText(errno);
        status = ReadStatus::Failed;
    }
    std::fclose(in);
    return status;
}

// Writes a temporary file beside the target, flushes, syncs and closes it, and renames it over the
// target last, so a failure before the rename leaves the old file untouched. Sharing the folder
// keeps the rename within one file system.
std::optional<Storage::WriteError> FileStorage::writeAtomically(const fs::path& file, std::string_view text,
                                                                std::string_view tempSuffix) {
    const fs::path dir = directoryOf(file);
    if (const int err = makeDirectories(dir))
        return WriteError{"cannot create the directory " + dir.string(), errnoText(err)};

    // "x": the temporary file is new, never one that is there already.
    std::string tempName;
    std::FILE* out = nullptr;
    // Only a name already taken is worth another try with new letters; any other error ends the
    // loop at once.
    for (int attempt = 0; attempt < 16 && !out; ++attempt) {
        tempName = file.string() + std::string(tempSuffix) + uniqueLetters();
        out = std::fopen(tempName.c_str(), "wbx");
        if (!out && errno != EEXIST) break;
    }
    if (!out) return WriteError{"cannot create a temporary file in " + dir.string(), errnoText(errno)};

    std::optional<WriteError> failure;
    // fflush() must come before fsync(), which knows nothing of bytes still in the stdio buffer.
    // ENOTSUP and EINVAL are let pass, as they can mean that the file offers no syncing.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        failure = WriteError{"cannot write the temporary file", errnoText(errno)};
    } else if (::fsync(::fileno(out)) != 0 && errno != ENOTSUP && errno != EINVAL) {
        failure = WriteError{"cannot sync the temporary file", errnoText(errno)};
    }
    // The stream is closed whatever happened before, but a close error is reported only if nothing
    // failed earlier.
    if (std::fclose(out) != 0 && !failure)
        failure = WriteError{"cannot close the temporary file", errnoText(errno)};
    if (!failure && std::rename(tempName.c_str(), file.c_str()) != 0)
        failure = WriteError{"cannot rename the temporary file to " + file.string(), errnoText(errno)};
    if (failure) {
        std::remove(tempName.c_str());
        return failure;
    }
    return std::nullopt;
}

int FileStorage::moveIfFree(const fs::path& from, const fs::path& to) {
    // No no-replace rename under WASI: check first (the game is the only writer here).
    struct stat info {};
    // lstat() does not follow links, so even a dangling link at `to` counts as taken.
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// `file` only supplies the folder; `prefix` is compared with the bare entry names in it.
void FileStorage::removeStartingWith(const fs::path& file, std::string_view prefix) {
    const fs::path dir = directoryOf(file);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // Names are gathered first and removed after the folder is closed, so the deletions cannot
    // disturb the walk.
    std::vector<std::string> doomed;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix)) doomed.push_back((dir / std::string(name)).string());
    }
    ::closedir(d);
    for (const std::string& path : doomed)
        std::remove(path.c_str());
}

// A folder that cannot be opened gives an empty list. Subfolders are included, and the order is
// whatever readdir() yields.
std::vector<fs::path> FileStorage::list(const fs::path& folder) {
    std::vector<fs::path> entries;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return entries;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") entries.push_back(folder / std::string(name));
    }
    ::closedir(d);
    return entries;
}

}  // namespace br
