#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

/// Reading and writing the game's own files: the settings, and the asset files content reads.
/// FileStorage::machine() is the machine's file system, as on the desktop and headless; a backend without a
/// POSIX file system hands the engine a Storage of its own (EngineConfig::storage), so the game above never
/// learns where its files live.
class Storage {
  public:
    /// NotAFile: a folder, a device or a pipe stands at the path; TooLarge: longer than asked.
    enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Failed };
    /// Why a write failed: the step (stable, so one cause is recognised when it repeats) and the
    /// system's reason.
    struct WriteError {
        std::string what;
        std::string reason;
    };

    virtual ~Storage() = default;

    /// Reads the whole of `file` into `bytes`: Missing when there is none; NotAFile, TooLarge (longer
    /// than `maxBytes`) or Failed, each with `error` saying why, otherwise.
    virtual ReadStatus read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                            std::string& error) = 0;
    /// Replaces `file` with `bytes` so that a crash or power loss leaves either the old or the new
    /// file, never a torn one (a temporary file named `file`, `tempSuffix` and random letters, made
    /// durable, renamed over it); makes its folder when missing. Returns the error or nothing.
    virtual std::optional<WriteError> writeAtomically(const std::filesystem::path& file,
                                                      std::string_view bytes,
                                                      std::string_view tempSuffix) = 0;
    /// Moves `from` to `to` unless `to` exists. Returns 0, or an errno value (EEXIST when taken).
    virtual int moveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Removes the files beside `file` (in its folder) whose names start with `prefix`: temporary
    /// files a save cut short left behind.
    virtual void removeStartingWith(const std::filesystem::path& file, std::string_view prefix) = 0;
    /// The paths of the entries of `folder`, in no set order; empty when it is missing or
    /// cannot be read.
    virtual std::vector<std::filesystem::path> list(const std::filesystem::path& folder) = 0;
};

/// The machine's file system.
class FileStorage final : public Storage {
  public:
    /// The one instance every store without a storage of its own uses.
    static FileStorage& machine();

    ReadStatus read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes,
                    std::string& error) override;
    std::optional<WriteError> writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                                              std::string_view tempSuffix) override;
    int moveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void removeStartingWith(const std::filesystem::path& file, std::string_view prefix) override;
    std::vector<std::filesystem::path> list(const std::filesystem::path& folder) override;
};

}  // namespace br
