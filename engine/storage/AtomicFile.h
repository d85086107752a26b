// Whole-file reads and crash-safe whole-file writes: a reader sees either the old file or the new
// one, never a half-written mix, even if the game dies or the disk fills up in the middle.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Failures a test can ask WriteFileAtomic to suffer, to prove what survives them. Empty by default.
struct WriteFaults {
    // The write of the temporary file fails once this many bytes of it have reached the disk.
    std::optional<std::size_t> failAfterBytes;
    // Flushing the temporary file to the disk fails.
    bool failSync = false;
    // Flushing the folder after the rename fails.
    bool failFolderSync = false;
    // Once this many bytes are written, write() takes no more and reports 0 bytes written, as a
    // device that has stopped accepting data may.
    std::optional<std::size_t> stallAfterBytes;
};

// Writes bytes to a temporary file next to path, flushes it to the disk, renames it over path and
// flushes the folder so that the rename lasts. On failure error names the file and the problem;
// when anything before the rename failed the previous file at path is untouched and the temporary
// file is removed. A failed folder flush is a failure too (the new file is in place, but may not
// survive a power cut). The folder must exist already. The new file is readable by its owner only.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                     const WriteFaults& faults = {});

// Flushes a folder's entries to the disk. Returns 0, or the errno of a failure; file systems that
// cannot sync folders at all count as success.
int SyncFolder(const std::filesystem::path& folder);

// Removes the temporary files ("<name>.tmp-XXXXXX") that writes interrupted by a crash or a kill left
// in folder; only regular files, never through a link. Returns how many went. Call it before anything
// writes to the folder.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Denied: the file is there, but this process may not read it (its permissions). That says
// nothing about what it holds, so it must not be taken for a damaged file and replaced.
enum class ReadResult { Ok, NotFound, Failed, Denied };

// Reads a whole regular file; anything else at path (a folder, a FIFO, a device) fails at once
// without blocking. NotFound leaves error empty, since a missing file is usually just
// a first run; Failed and Denied set error to the file and the problem. bytes changes only on Ok.
ReadResult TryReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// TryReadFile for callers to whom a missing file is as much an error as any other.
bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// How the save reads its file; TryReadFile unless a test supplies another.
using FileReader =
    std::function<ReadResult(const std::filesystem::path& path, std::string& bytes, std::string& error)>;

// How the stores write their files; WriteFileAtomic unless a platform or a test supplies another.
using FileWriter =
    std::function<bool(const std::filesystem::path& path, std::string_view bytes, std::string& error)>;

} // namespace Engine
