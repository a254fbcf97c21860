#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(const char* what, const fs::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes and flushes a file under a name nobody reads, so a half-written one is never taken for the store.
bool writeFlushed(const fs::path& p, std::string_view data, std::string& error) {
    // The temporary name is ours: whatever sits there (a leftover, or a FIFO that would block the open)
    // is replaced by a fresh file.
    ::unlink(p.c_str());
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText("cannot create", p);
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) error = errnoText("cannot write", p);
    if (ok && ::fsync(fd) != 0) {
        error = errnoText("cannot flush", p);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errnoText("cannot close", p);
        ok = false;
    }
    if (!ok) ::unlink(p.c_str());
    return ok;
}

// A rename is only durable once the folder that holds the names is flushed.
void flushFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes the backup a complete copy of the current file, swapped in by a rename so the backup is never
// half-written either. A hard link costs nothing; filesystems without links get a real copy.
bool refreshBackup(const fs::path& file, std::string& error) {
    fs::path bak = AtomicFile::backupPath(file);
    fs::path bakTmp = bak;
    bakTmp += ".tmp";
    ::unlink(bakTmp.c_str());
    if (::link(file.c_str(), bakTmp.c_str()) != 0) {
        std::string contents, readError;
        if (!AtomicFile::read(file, contents, readError)) {
            error = readError;
            return false;
        }
        if (!writeFlushed(bakTmp, contents, error)) return false;
    }
    if (::rename(bakTmp.c_str(), bak.c_str()) != 0) {
        error = errnoText("cannot rename", bakTmp);
        ::unlink(bakTmp.c_str());
        return false;
    }
    return true;
}

} // namespace

fs::path AtomicFile::tempPath(const fs::path& file) {
    fs::path p = file;
    p += ".tmp";
    return p;
}

fs::path AtomicFile::backupPath(const fs::path& file) {
    fs::path p = file;
    p += ".bak";
    return p;
}

AtomicFile::Result AtomicFile::write(const fs::path& file, std::string_view contents, bool keepBackup) {
    Result result;
    fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            result.problem = "cannot create folder " + folder.string() + ": " + ec.message();
            return result;
        }
    }
    fs::path tmp = tempPath(file);
    if (!writeFlushed(tmp, contents, result.problem)) return result;

    struct stat st;
    if (keepBackup && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::string backupError;
        if (!refreshBackup(file, backupError)) result.problem = "backup not kept: " + backupError;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        result.problem = errnoText("cannot rename", tmp);
        ::unlink(tmp.c_str());
        return result;
    }
    flushFolder(folder);
    result.written = true;
    return result;
}

bool AtomicFile::read(const fs::path& file, std::string& contents, std::string& error, size_t maxBytes) {
    contents.clear();
    // Non-blocking, so that a FIFO put in the file's place cannot hold the open; then only a regular file
    // of a bounded size is read (a link to /dev/zero is not a store).
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        contents.append(buf, static_cast<size_t>(n));
        if (contents.size() > maxBytes) { // grew while being read
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            contents.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace engine
