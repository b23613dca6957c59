#include "instanceplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <nettle/sha2.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantorel::platform {

namespace {

// A socket's path must fit sockaddr_un's sun_path with its closing NUL.
constexpr std::size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;
// The shorter name for a long folder path: "v" and 12 digits of a hash.
constexpr std::size_t kShortNameSize = 13;

/// The first `digits` hexadecimal digits of the SHA-256 of `text`.
std::string hexHash(const std::string& text, std::size_t digits) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    hex.resize(std::min(digits, hex.size()));
    return hex;
}

std::string realFolder(const std::string& dir) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(
        std::filesystem::absolute(dir.empty() ? "." : dir, error), error);
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The user's runtime folder when it is set, exists, is theirs alone and
/// its path leaves room for a socket's name.
enum class Runtime { Usable, Unwritable, Missing };
Runtime checkRuntime(const std::string& folder) {
    struct stat info {};
    // Open to others, it is no runtime folder; it is not ours to close.
    if (folder.empty() || folder.front() != '/' ||
        folder.size() + 1 + kShortNameSize > kMaxSocketPath ||
        ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return Runtime::Missing;
    // Its mode counts as well as the access check, which root passes anyway.
    const bool writable = (info.st_mode & S_IWUSR) && (info.st_mode & S_IXUSR) &&
                          ::access(folder.c_str(), W_OK | X_OK) == 0;
    return writable ? Runtime::Usable : Runtime::Unwritable;
}

/// The fallback folders where there is no runtime folder: first choice first.
std::string privateFolder() {
    const std::string user = std::to_string(::getuid());
    std::string temp = environment("TMPDIR");
    if (temp.empty() || temp.front() != '/')
        temp = "/tmp";
    const std::string inTemp = temp + "/vantorel-" + user;
    if (makeOwnFolder(inTemp))
        return inTemp;
    // Another user took that name: the cache folder in the user's home is
    // out of everyone else's reach.
    std::string cache = environment("XDG_CACHE_HOME");
    if (cache.empty() || cache.front() != '/') {
        const std::string home = environment("HOME");
        if (home.empty() || home.front() != '/')
            return {};
        cache = home + "/.cache";
    }
    ::mkdir(cache.c_str(), 0700);
    const std::string inCache = cache + "/vantorel-run";
    return makeOwnFolder(inCache) ? inCache : std::string();
}

} // namespace

bool makeOwnFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

bool clearName(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (std::filesystem::symlink_status(path, error).type() ==
        std::filesystem::file_type::not_found)
        return true;
    // Renaming within the folder needs no right on the thing renamed.
    static unsigned renamed = 0;
    const std::string aside =
        path + ".removed-" + std::to_string(::getpid()) + "-" + std::to_string(++renamed);
    return ::rename(path.c_str(), aside.c_str()) == 0;
}

bool isOwnSocketFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

PlaceLookup findInstancePlace(const std::string& programDir) {
    const std::string real = realFolder(programDir);
    const std::string user = std::to_string(::getuid());
    std::string folder = environment("XDG_RUNTIME_DIR");
    switch (checkRuntime(folder)) {
    case Runtime::Usable:
        break;
    case Runtime::Unwritable:
        return {std::nullopt, "the runtime folder " + folder +
                                  " cannot be written, so a second start cannot find this one"};
    case Runtime::Missing:
        folder = privateFolder();
        if (folder.empty())
            return {std::nullopt, "no folder of this user's own can hold the program's socket"};
        break;
    }
    std::string name = "vantorel-" + user + "-" + hexHash(real, 16);
    if (folder.size() + 1 + name.size() > kMaxSocketPath)
        name = "v" + hexHash(user + ":" + real, kShortNameSize - 1); // same user and folder
    if (folder.size() + 1 + name.size() > kMaxSocketPath)
        return {std::nullopt, "the path of the folder " + folder + " is too long for a socket"};
    const std::string socketPath = folder + "/" + name;
    return {InstancePlace{folder, socketPath, socketPath + ".lock"}, {}};
}

std::string programFolder(const char* argv0) {
    std::string file(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", file.data(), file.size());
    if (size > 0 && static_cast<std::size_t>(size) < file.size())
        file.resize(static_cast<std::size_t>(size));
    else
        file = argv0 ? argv0 : "";
    return realFolder(std::filesystem::path(file).parent_path().string());
}

} // namespace vantorel::platform
