/*
 * Maps extensionless resource paths to files under one content root and reads them as text, JSON
 * or raw bytes. Every load goes through locate, which refuses unsuitable paths before touching the
 * disk and then tries the extensions in order. The root is shared by the whole program, so setRoot
 * affects only lookups made after it. Failures are logged here and the caller gets an empty
 * optional.
 */
#include "platform/resources/Resources.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/resources/JsonDocument.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef DUNGEON_DEFAULT_CONTENT_DIR
#define DUNGEON_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {

namespace {

// The order decides between files of the same name: with both "a.txt" and "a.json" present,
// loadText reads "a.txt".
constexpr std::array<std::string_view, 5> kTextExtensions = {".txt", ".json", ".xml", ".csv",
                                                             ".bytes"};
constexpr std::array<std::string_view, 1> kJsonExtensions = {".json"};
constexpr std::array<std::string_view, 13> kDataExtensions = {
    ".bytes", ".txt", ".json", ".xml", ".csv", ".png", ".jpg",
    ".jpeg",  ".tga", ".wav",  ".ogg", ".ttf", ".otf"};

// A function-local static is built on first use, so the root is ready even for code that runs
// during static initialisation.
std::filesystem::path& rootPath() {
    static std::filesystem::path root = DUNGEON_DEFAULT_CONTENT_DIR;
    return root;
}

// The reset function puts the default folder back, undoing any setRoot.
const StaticReset resourceStatics{"Resources", StaticScope::program,
                                  [] { rootPath() = DUNGEON_DEFAULT_CONTENT_DIR; }};

// Empty when the path may be used; otherwise why it is refused. Backslashes count as
// separators too, so a path written on another system cannot climb out either.
std::string refusal(std::string_view resourcePath) {
    if (resourcePath.empty()) return "the path is empty";
    // The system reads a file name up to its first NUL, so the extension added later would be cut
    // off.
    if (resourcePath.find('\0') != std::string_view::npos) return "the path holds a NUL byte";
    // Joining an absolute path to the root with operator/ would discard the root, so such paths
    // are stopped before locate joins them.
    if (resourcePath.front() == '/' || resourcePath.front() == '\\') return "the path is absolute";
    if (resourcePath.size() >= 2 && resourcePath[1] == ':') return "the path names a drive";
    std::size_t start = 0;
    // Walks the segments between separators: "a/../b" gives "a", then "..", and is refused. With a
    // trailing separator start equals the size, and the last segment is empty.
    while (start <= resourcePath.size()) {
        const std::size_t end = resourcePath.find_first_of("/\\", start);
        const std::string_view segment =
            resourcePath.substr(start, end == std::string_view::npos ? end : end - start);
        // Compares the whole segment, so a name that merely contains two dots, such as "a..b",
        // passes.
        if (segment == "..") return "the path leaves the content folder with \"..\"";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

std::string joinExtensions(std::span<const std::string_view> extensions) {
    std::string out;
    for (std::string_view e : extensions) {
        if (!out.empty()) out += ' ';
        out += e;
    }
    return out;
}

template <class Bytes>
std::optional<Bytes> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("resources: cannot open ", file.string(), ": ", std::strerror(errno));
        return std::nullopt;
    }
    Bytes bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The size only saves reallocations; if it cannot be had, the loop below still reads to the
    // end.
    if (!ec) bytes.reserve(size);
    char buffer[16384];
    // The last, short read fails but still delivers bytes, hence the gcount test. A 20000-byte
    // file gives 16384 bytes, then 3616 with the stream failed, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (in.bad()) {
        Log::error("resources: cannot read ", file.string(), ": ", std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}

// Shared by loadText and loadJson. foundAt is written only on success and gives loadJson the file
// name for its messages.
std::optional<std::string> loadTextWith(std::string_view resourcePath,
                                        std::span<const std::string_view> extensions,
                                        std::filesystem::path* foundAt = nullptr) {
    const std::optional<std::filesystem::path> file = Resources::locate(resourcePath, extensions);
    if (!file) return std::nullopt;
    std::optional<std::string> text = readFile<std::string>(*file);
    if (!text) return std::nullopt;
    // Editors on some systems start UTF-8 files with a byte order mark; it is not part of the text.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    if (foundAt) *foundAt = *file;
    return text;
}

} // namespace

void Resources::setRoot(const std::filesystem::path& contentDir) {
    rootPath() = contentDir;
}

const std::filesystem::path& Resources::root() {
    return rootPath();
}

std::span<const std::string_view> Resources::textExtensions() {
    return kTextExtensions;
}

std::span<const std::string_view> Resources::dataExtensions() {
    return kDataExtensions;
}

std::optional<std::filesystem::path>
Resources::locate(std::string_view resourcePath, std::span<const std::string_view> extensions) {
    if (const std::string why = refusal(resourcePath); !why.empty()) {
        Log::warning("resources: refused \"", resourcePath, "\": ", why);
        return std::nullopt;
    }
    // Resource paths are UTF-8; on this system file names are bytes, so they are used as they are.
    const std::filesystem::path base = root() / std::filesystem::path(std::string(resourcePath));
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appended rather than replaced, so a dot in the resource name survives: "a.b" becomes
        // "a.b.json".
        candidate += std::string(extension);
        std::error_code ec;
        // With the error_code overload a failed check does not throw; it counts as no match and
        // the next extension is tried.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    Log::debug("resources: no \"", resourcePath, "\" under ", root().string(), " (tried ",
               joinExtensions(extensions), ")");
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view resourcePath) {
    return loadTextWith(resourcePath, kTextExtensions);
}

std::optional<nlohmann::json> Resources::loadJson(std::string_view resourcePath) {
    std::filesystem::path file;
    std::optional<std::string> text = loadTextWith(resourcePath, kJsonExtensions, &file);
    if (!text) return std::nullopt;
    LoadResult<JsonDocument> doc = parseJson(file.string(), std::move(*text));
    // The document is about to be destroyed, so its tree is moved out instead of copied.
    if (doc) return std::move(doc).value().root;
    Log::error("resources: ", doc.error());
    return std::nullopt;
}

// Skips loadTextWith, so a leading byte order mark stays in the result.
std::optional<std::vector<unsigned char>> Resources::loadBytes(std::string_view resourcePath) {
    const std::optional<std::filesystem::path> file = locate(resourcePath, kDataExtensions);
    if (!file) return std::nullopt;
    return readFile<std::vector<unsigned char>>(*file);
}

} // namespace engine
