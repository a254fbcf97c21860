/*
 * Turns resource paths into files under one root folder, reads them as text and lists them. A
 * lookup passes two gates: acceptable() judges the path's text before the disk is touched, then
 * inside() judges where an existing entry really lies once links are followed. Refusals by either
 * gate are logged through refuse(), except that list() silently skips single entries that lead
 * outside. Missing files give an empty result without a log line.
 */
#include "platform/services/Resources.h"

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

Resources::Resources(Log& log, fs::path root) : log_(log), root_(std::move(root)) {
    std::error_code ec;
    // inside() compares against this fully resolved form, so a root that is relative or itself a
    // link still matches. The weakly canonical form also works for a root that does not exist yet.
    canonical_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
    if (ec) canonical_ = root_.lexically_normal();
    if (!isFolder(root_)) log_.warn("resources: assets folder " + root_.string() + " not found");
}

void Resources::refuse(std::string_view resourcePath) const {
    // NUL bytes would cut the log line short; show them.
    std::string shown;
    for (char c : resourcePath)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    log_.warn("resource path refused: " + shown);
}

bool Resources::acceptable(std::string_view p) const {
    bool bad = p.find('\0') != std::string_view::npos || p.find('\\') != std::string_view::npos ||
               (!p.empty() && p.front() == '/') || (p.size() >= 2 && p[1] == ':'); // "C:..." on Windows
    // Goes segment by segment, so "a/../b" is refused while "a..b" passes. With `<=` the empty
    // segment after a trailing slash is visited too, and start then moves past the size and ends
    // the loop.
    for (size_t start = 0; !bad && start <= p.size();) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        if (p.substr(start, end - start) == "..") bad = true;
        start = end + 1;
    }
    if (bad) refuse(p);
    return !bad;
}

bool Resources::inside(const fs::path& p) const {
    // Symlinks are followed first, so a link that points out of the folder is caught here.
    std::error_code ec;
    // canonical() needs an existing path; a failure counts as outside.
    fs::path real = fs::canonical(p, ec);
    if (ec) return false;
    // Compares whole path components, not characters: with the root /x/assets, /x/assets2/a
    // differs at the last root component and is rejected, where a string prefix test would accept
    // it.
    auto [rootEnd, realIt] = std::mismatch(canonical_.begin(), canonical_.end(), real.begin(), real.end());
    return rootEnd == canonical_.end();
}

std::optional<fs::path> Resources::resolve(std::string_view resourcePath) const {
    bool refused = false;
    return resolve(resourcePath, refused);
}

std::optional<fs::path> Resources::resolve(std::string_view resourcePath, bool& refused) const {
    refused = false;
    if (resourcePath.empty()) return std::nullopt;
    if (!acceptable(resourcePath)) {
        refused = true;
        return std::nullopt;
    }
    fs::path asGiven = root_ / fs::path(std::string(resourcePath));
    fs::path withJson = asGiven;
    withJson += ".json";
    // The exact name wins over the ".json" one. A folder called "level_1" is no regular file, so
    // it does not hide "level_1.json". A candidate that leads outside ends the search at once.
    for (const fs::path& candidate : {asGiven, withJson}) {
        if (!isRegularFile(candidate)) continue;
        if (!inside(candidate)) {
            refuse(resourcePath);
            refused = true;
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::readText(std::string_view resourcePath) const {
    auto file = resolve(resourcePath);
    if (!file) return std::nullopt;
    std::string text, error;
    if (!AtomicFile::read(*file, text, error)) {
        log_.error("resource not readable: " + file->string() + " (" + error + ")");
        return std::nullopt;
    }
    return text;
}

bool Resources::exists(std::string_view resourcePath) const {
    return resolve(resourcePath).has_value();
}

std::vector<std::string> Resources::list(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> found;
    if (!acceptable(folder)) return found;
    fs::path base = folder.empty() ? root_ : root_ / fs::path(std::string(folder));
    if (!isFolder(base)) return found;
    if (!inside(base)) {
        refuse(folder);
        return found;
    }
    std::string ext(extension);
    // Both "json" and ".json" end up as ".json".
    if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');

    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
    // An error while walking ends the loop, and the entries found so far are still returned.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        // The `<=` also drops a file whose whole name is the extension, such as ".json".
        if (!ext.empty() &&
            (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0))
            continue;
        // Entries reached through a link out of the folder are not ours to hand out.
        if (!isRegularFile(p) || !inside(p)) continue;
        found.push_back(p.lexically_relative(root_).generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace engine
