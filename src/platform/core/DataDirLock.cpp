#include "platform/core/DataDirLock.h"

#if !defined(__wasi__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <system_error>

namespace br {

#if defined(__wasi__)
// WASI has no file locks (nor a second process on the same folder): the game plays on unlocked, as
// it does where a lock file cannot be made.
DataDirLock::DataDirLock(const std::filesystem::path& dataDir) : m_file(dataDir / kLockFileName) {
    m_problem = "cannot lock " + m_file.string() + ": this platform has no file locks";
}

DataDirLock::~DataDirLock() = default;
#else
DataDirLock::DataDirLock(const std::filesystem::path& dataDir) : m_file(dataDir / kLockFileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        m_problem = "cannot create " + dataDir.string() + ": " + ec.message();
        return;
    }
    // Opening an existing lock file changes nothing in it: a copy that finds the lock taken has
    // written nothing.
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        m_problem = "cannot open " + m_file.string() + ": " + std::strerror(errno);
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        m_taken = error == EWOULDBLOCK;
        m_problem = m_taken ? m_file.string() + " is held by another copy of the game"
                            : "cannot lock " + m_file.string() + ": " + std::strerror(error);
        return;
    }
    m_fd = fd;
}

DataDirLock::~DataDirLock() {
    if (m_fd >= 0) ::close(m_fd);
}
#endif

}  // namespace br
