#pragma once
// Replaces a small file so that a crash at any instant leaves either the old or the new contents on disk,
// and keeps the previous version next to it as "<file>.bak".
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    struct Result {
        bool written = false; // the new contents are in place and flushed
        std::string problem; // why not, or what went wrong on the side (the backup); empty when all went well
    };

    static std::filesystem::path tempPath(const std::filesystem::path& file);
    static std::filesystem::path backupPath(const std::filesystem::path& file);

    // Writes "<file>.tmp", flushes it, turns the current file into the backup (when keepBackup and the file
    // exists), renames the temporary over the file and flushes the folder. Creates a missing folder.
    static Result write(const std::filesystem::path& file, std::string_view contents, bool keepBackup);

    // The whole file, or nothing with the reason in `error`. Only a regular file of at most `maxBytes` is
    // read; anything else (a FIFO, a device, a folder) is refused without blocking.
    static bool read(const std::filesystem::path& file, std::string& contents, std::string& error,
                     size_t maxBytes = kMaxReadBytes);

    static constexpr size_t kMaxReadBytes = size_t(64) << 20;
};

} // namespace engine
