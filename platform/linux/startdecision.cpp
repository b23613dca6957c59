#include "startdecision.h"

#include "platform/laterstart.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vantorel::platform {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A running program answers from its event loop at once unless it is busy;
// a start retries a silent or busy one and gives up after a few seconds.
constexpr auto kAnswerWait = 1000ms;
constexpr auto kFirstAnswerWait = 300ms; // a socket left while its lock is free
constexpr auto kGiveUpAfter = 4s;
constexpr auto kRetryPause = 50ms;
// Connections waiting to be accepted; more are refused at once.
constexpr int kBacklog = 16;

void say(const std::string& text) {
    std::fprintf(stderr, "vantorel: %s\n", text.c_str());
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

long long remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left.count() : 0;
}

bool sameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

bool isValidToken(std::string_view token) {
    if (token.size() > kMaxTokenSize)
        return false;
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

std::string activationToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return isValidToken(value) ? value : "";
    }
    return {};
}

Summon summon(const std::string& socketPath, std::string_view token,
              std::chrono::milliseconds answerWait) {
    // A socket file of another user is not this user's program.
    if (!isOwnSocketFile(socketPath))
        return Summon::Nobody;
    sockaddr_un address{};
    if (!fillAddress(socketPath, address))
        return Summon::Nobody;
    const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return Summon::Nobody;
    // A local socket connects at once, is refused, or has a full queue.
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == EAGAIN ? Summon::Busy : Summon::Nobody;
    if (!peerIsThisUser(fd.get()))
        return Summon::Nobody;

    std::string request(kShowRequest);
    if (isValidToken(token))
        request += token;
    request += '\n';
    // Far smaller than a socket's buffer: written whole or not at all.
    const ssize_t written = ::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL);
    if (written != static_cast<ssize_t>(request.size()))
        return Summon::Silent;

    const auto deadline = Clock::now() + answerWait;
    std::string answer;
    while (answer.size() < kShownAnswer.size()) {
        pollfd ready{fd.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(remainingMs(deadline)));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return Summon::Silent;
        char bytes[sizeof "shown\n"];
        const ssize_t got = ::recv(fd.get(), bytes, kShownAnswer.size() - answer.size(), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Summon::Silent;
        answer.append(bytes, static_cast<std::size_t>(got));
    }
    return answer == kShownAnswer ? Summon::Answered : Summon::Silent;
}

UniqueFd listenAt(const std::string& socketPath) {
    sockaddr_un address{};
    if (!fillAddress(socketPath, address))
        return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return {};
    // The folder is this user's own and its lock is held: whatever stands at
    // the name was left by a program that ended, or planted there.
    if (!clearName(socketPath))
        return {};
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(fd.get(), kBacklog) != 0)
        return {};
    return fd;
}

LockAttempt takeLock(const std::string& lockPath) {
    // A lock file removed or replaced while it was being locked is opened
    // anew, so that two starts never hold locks on different files.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        struct stat info {};
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || info.st_uid != ::getuid() ||
            !S_ISREG(info.st_mode)) {
            // Nothing this user's program made (a link, a folder, a file of
            // another user): the name is taken back.
            if (!clearName(lockPath))
                return {};
            continue;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            return {UniqueFd(), errno == EWOULDBLOCK};
        if (sameFile(fd.get(), lockPath))
            return {std::move(fd), false};
    }
    return {};
}

StartDecision decideStart(const std::string& programDir, std::string_view token) {
    StartDecision decision;
    PlaceLookup lookup = findInstancePlace(programDir);
    if (!lookup.place) {
        say(lookup.problem + "; this start runs on its own");
        return decision;
    }
    const InstancePlace& place = *lookup.place;
    const auto giveUp = Clock::now() + kGiveUpAfter;
    bool toldSilent = false;
    for (;;) {
        LockAttempt lock = takeLock(place.lockPath);
        if (!lock.fd.valid() && !lock.held) {
            say("cannot use the lock file " + place.lockPath + "; this start runs on its own");
            return decision;
        }
        Summon answer = Summon::Nobody;
        if (lock.fd.valid()) {
            // No program of this folder holds the lock file. One still
            // listening at the socket had its lock file removed under it: it
            // answers, or it is stopped or busy and still the folder's
            // program, which takes its lock back when it runs again.
            answer = summon(place.socketPath, token, kFirstAnswerWait);
            if (answer == Summon::Answered) {
                decision.kind = StartDecision::Kind::HandedOver;
                return decision;
            }
        }
        if (lock.fd.valid() && answer == Summon::Nobody) {
            UniqueFd listener = listenAt(place.socketPath);
            if (!listener.valid()) {
                say("cannot listen at " + place.socketPath + " (" + std::strerror(errno) +
                    "); this start runs on its own");
                return decision;
            }
            decision.kind = StartDecision::Kind::Serve;
            decision.place = place;
            decision.lock = std::move(lock.fd);
            decision.listener = std::move(listener);
            return decision;
        }
        // The program runs, or another start is deciding.
        lock.fd.reset();
        if (answer == Summon::Nobody)
            answer = summon(place.socketPath, token, kAnswerWait);
        if (answer == Summon::Answered) {
            decision.kind = StartDecision::Kind::HandedOver;
            return decision;
        }
        if (answer == Summon::Silent && !toldSilent) {
            say("the program running from this folder does not answer; trying again");
            toldSilent = true;
        }
        if (Clock::now() >= giveUp) {
            say(std::string(kPeerNotAnswering) + " (its socket: " + place.socketPath + ")");
            decision.kind = StartDecision::Kind::PeerNotAnswering;
            return decision;
        }
        if (answer != Summon::Silent)
            std::this_thread::sleep_for(kRetryPause);
    }
}

} // namespace vantorel::platform
