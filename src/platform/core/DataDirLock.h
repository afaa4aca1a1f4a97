#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace br {

/// An advisory lock on a file beside the save (kLockFileName in the data folder), held for as long
/// as the object lives. A second copy of the game on the same folder finds it taken and must not
/// start: two copies would each write back their whole map of progress over the other's.
///
/// The lock is the operating system's (flock), so it goes with the process however that ends: a
/// crashed or killed copy never leaves a stale lock behind. A folder where the lock file cannot
/// be made (read-only, missing rights) is not taken for a running copy; the game then plays and
/// its saves report their own failure.
class DataDirLock {
  public:
    /// Name of the lock file inside the data folder.
    static constexpr std::string_view kLockFileName = "busride.lock";

    /// Tries once to take the lock of `dataDir`, creating the folder and the lock file if needed.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    /// Lets the lock go.
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// True when another process (or another lock in this one) holds the folder's lock.
    bool takenByAnother() const { return m_taken; }
    /// True when this object holds the lock.
    bool held() const { return m_fd >= 0; }
    /// Why the lock could not be taken or made, for the log; empty when held.
    const std::string& problem() const { return m_problem; }
    /// The lock file.
    const std::filesystem::path& file() const { return m_file; }

  private:
    std::filesystem::path m_file;
    int m_fd = -1;
    bool m_taken = false;
    std::string m_problem;
};

}  // namespace br
