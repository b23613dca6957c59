/*
 * Decides over the session bus which start of a folder's program runs, and answers the later ones.
 * claimFolder turns the folder into a bus name and requests it; the winner receives the open
 * connection in its Claim, while a loser checks the owner's user and calls Activate.
 * InstanceServer then takes that connection, and its process() dispatches calls to onActivateCall,
 * which checks the caller's user in turn and hands a token to the callback. Both sides derive the
 * object path from the name, so they meet without further agreement.
 */
#include "instancebus.h"

#include "platform/laterstart.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <utility>

namespace vantorel {

namespace {

constexpr char kNamePrefix[] = "org.vantorel.Vantorel.Folder.";
constexpr char kInterface[] = "org.freedesktop.Application";
constexpr char kActivationTokenKey[] = "activation-token";
constexpr char kStartupIdKey[] = "desktop-startup-id";
// A program answers from its event loop at once unless it is busy or still
// loading; one stopped or frozen leaves a later start waiting this long.
constexpr std::uint64_t kAnswerWaitUs = 4'000'000;
// The bus daemon itself answers at once; one that does not is given up on.
constexpr std::uint64_t kBusWaitUs = 2'000'000;
// An owner that ends between the name's check and the call is tried again.
constexpr int kAttempts = 3;

// Null, as getenv gives for an unset variable, becomes the empty string that stands for no token.
std::string validOrEmpty(const char* value) {
    return value && isValidToken(value) ? value : "";
}

// Closes the connection on every return of claimFolder that has not released it; release() leaves
// null behind, which the closing call accepts.
struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
    sd_bus* release() { return std::exchange(bus, nullptr); }
};

// A peer's user as the bus daemon reports it, or read from /proc.
constexpr std::uint64_t kUserCreds = SD_BUS_CREDS_EUID | SD_BUS_CREDS_UID | SD_BUS_CREDS_AUGMENT;

/// True when `creds` are of a process of this user: its effective user,
/// where known, else its user.
bool ofThisUser(sd_bus_creds* creds) {
    uid_t user = 0;
    // The real user is asked for only when the effective one is unknown; a peer with neither known
    // counts as foreign.
    if (sd_bus_creds_get_euid(creds, &user) < 0 && sd_bus_creds_get_uid(creds, &user) < 0)
        return false;
    return user == ::geteuid();
}

enum class Answer { Shown, Gone, Silent, Refused };

// Calls Activate on the name's owner and sorts the outcome for claimFolder's loop; `refusal` is
// written for Refused alone.
Answer activate(sd_bus* bus, const std::string& name, const StartTokens& tokens,
                std::string& refusal) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus, &call, name.c_str(), objectPathOf(name).c_str(),
                                           kInterface, "Activate");
    // Each step runs only while r is not negative, so the first error reaches the sorting below.
    // With auto start off, the daemon launches no service for an unowned name but reports an
    // error, which becomes Gone.
    if (r >= 0)
        r = sd_bus_message_set_auto_start(call, 0);
    if (r >= 0)
        r = sd_bus_message_append(call, "a{sv}", 2, kActivationTokenKey, "s",
                                  tokens.activationToken.c_str(), kStartupIdKey, "s",
                                  tokens.startupId.c_str());
    if (r >= 0)
        r = sd_bus_call(bus, call, kAnswerWaitUs, &error, &reply);
    Answer answer = Answer::Shown;
    if (r < 0) {
        if (sd_bus_error_has_names(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER,
                                   SD_BUS_ERROR_SERVICE_UNKNOWN))
            answer = Answer::Gone;
        else if (r == -ETIMEDOUT || sd_bus_error_has_name(&error, SD_BUS_ERROR_NO_REPLY))
            answer = Answer::Silent;
        else {
            answer = Answer::Refused;
            // An error that arose locally, such as while building the call, may carry no message;
            // the errno text serves then.
            refusal = error.message ? error.message : std::strerror(-r);
        }
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return answer;
}

} // namespace

bool isValidToken(std::string_view token) {
    if (token.size() > kMaxTokenSize)
        return false;
    // Bytes from 0x80 up fail either way: as a signed char they are negative and so below the
    // space, as an unsigned one above '~'. An empty token passes.
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

StartTokens startTokens() {
    return {validOrEmpty(std::getenv("XDG_ACTIVATION_TOKEN")),
            validOrEmpty(std::getenv("DESKTOP_STARTUP_ID"))};
}

std::string busNameOf(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return {};
    char suffix[64];
    // Device 0x803 and inode 0x1a2b give "d803i1a2b". The leading letter matters, as an element of
    // a bus name may not begin with a digit. Two 64-bit numbers need at most 35 bytes with the
    // terminator.
    std::snprintf(suffix, sizeof suffix, "d%llxi%llx", static_cast<unsigned long long>(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    return kNamePrefix + std::string(suffix);
}

std::string objectPathOf(const std::string& busName) {
    // For example, "org.vantorel.Vantorel.Folder.d803i1a2b" becomes
    // "/org/vantorel/Vantorel/Folder/d803i1a2b".
    std::string path = "/" + busName;
    for (char& c : path)
        if (c == '.')
            c = '/';
    return path;
}

Claim claimFolder(const std::string& folder, const StartTokens& tokens) {
    Claim claim;
    claim.busName = busNameOf(folder);
    // The kind is still NoBus here, so the start runs alone and only reports the problem.
    if (claim.busName.empty()) {
        claim.problem = "cannot read the program's folder " + folder + ": " + std::strerror(errno);
        return claim;
    }
    Bus bus;
    int r = sd_bus_open_user(&bus.bus);
    // Sets the limit for calls that name none of their own, such as the name request; activate()
    // passes its longer one.
    if (r >= 0)
        r = sd_bus_set_method_call_timeout(bus.bus, kBusWaitUs);
    for (int attempt = 0; r >= 0 && attempt < kAttempts; ++attempt) {
        // Without a queue: the name is this start's now, or someone else's.
        r = sd_bus_request_name(bus.bus, claim.busName.c_str(), 0);
        if (r >= 0) {
            claim.kind = Claim::Kind::Owner;
            claim.bus = bus.release();
            return claim;
        }
        // Only -EEXIST means that another connection owns the name; other errors end the loop and
        // are reported as bus trouble below.
        if (r != -EEXIST)
            break;
        // Being second is no failure: a negative r would end the loop and be taken for a missing
        // bus.
        r = 0;
        sd_bus_creds* owner = nullptr;
        if (sd_bus_get_name_creds(bus.bus, claim.busName.c_str(), kUserCreds, &owner) < 0)
            continue; // the owner ended meanwhile
        const bool ownUser = ofThisUser(owner);
        sd_bus_creds_unref(owner);
        std::string refusal;
        // An owner of another user is not called at all; the empty refusal then leaves just the
        // name in the message.
        const Answer answer =
            ownUser ? activate(bus.bus, claim.busName, tokens, refusal) : Answer::Refused;
        switch (answer) {
        case Answer::Shown:
            claim.kind = Claim::Kind::HandedOver;
            return claim;
        case Answer::Gone:
            // Continues the for loop, so the next attempt requests the name afresh and may win it.
            continue;
        case Answer::Silent:
            claim.kind = Claim::Kind::NotAnswering;
            claim.problem = platform::kPeerNotAnswering;
            return claim;
        case Answer::Refused:
            claim.kind = Claim::Kind::NameHeld;
            claim.problem = std::string(platform::kInstanceNameHeld) + " (" + claim.busName +
                            (refusal.empty() ? "" : ": " + refusal) + ")";
            return claim;
        }
    }
    if (r < 0) {
        claim.problem = std::string("no session bus (") + std::strerror(-r) +
                        "), so a second start cannot find this one";
        return claim;
    }
    // Reached with r at 0 when every attempt met an owner that was gone before it could be asked.
    claim.kind = Claim::Kind::NotAnswering;
    claim.problem = platform::kPeerNotAnswering;
    return claim;
}

InstanceServer::InstanceServer(sd_bus* bus, const std::string& busName, Activate onActivate)
    : bus_(bus), onActivate_(std::move(onActivate)) {
    // Static because sd-bus keeps a pointer to the table rather than a copy.
    static const sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Activate", "a{sv}", "", &InstanceServer::onActivateCall,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    // Registers `this` as the handler's user data, so the server must stay at one address while
    // the slot lives.
    const int r = sd_bus_add_object_vtable(bus_, &slot_, objectPathOf(busName).c_str(), kInterface,
                                           kVtable, this);
    if (r < 0) {
        problem_ = std::string("cannot answer later starts on the session bus (") +
                   std::strerror(-r) + "), so a second start runs alone";
        // The closing call returns null, so bus() is null from here on and process() reports -1.
        bus_ = sd_bus_flush_close_unref(bus_);
    }
}

InstanceServer::~InstanceServer() {
    // The slot goes first, so that no call can reach this object while the connection is flushed
    // and closed.
    sd_bus_slot_unref(slot_);
    sd_bus_flush_close_unref(bus_);
}

int InstanceServer::process(int limit) {
    if (!bus_)
        return -1;
    for (int turn = 0; turn < limit; ++turn) {
        // One call handles at most one message and returns 0 when there was nothing to do. Should
        // exactly `limit` turns find work, the result is 1 even if the queue is now empty, which
        // costs the caller one more turn.
        const int r = sd_bus_process(bus_, nullptr);
        if (r < 0)
            return -1;
        if (r == 0)
            return 0;
    }
    return 1;
}

int InstanceServer::onActivateCall(sd_bus_message* message, void* self, sd_bus_error*) {
    // The bus daemon passes on calls from every peer it lets in: only this
    // user's processes may bring the window forward.
    sd_bus_creds* creds = nullptr;
    int r = sd_bus_query_sender_creds(message, kUserCreds, &creds);
    const bool own = r >= 0 && ofThisUser(creds);
    sd_bus_creds_unref(creds);
    if (!own)
        return sd_bus_reply_method_errorf(message, SD_BUS_ERROR_ACCESS_DENIED,
                                          "only its own user's programs may call it");
    std::string activationToken;
    std::string startupId;
    r = sd_bus_message_enter_container(message, 'a', "{sv}");
    // Entering returns 1 for each dictionary entry and 0 at the array's end, which ends the loop
    // with r not negative; a malformed message ends it with an error.
    while (r >= 0 && (r = sd_bus_message_enter_container(message, 'e', "sv")) > 0) {
        const char* key = nullptr;
        const char* contents = nullptr;
        const char* value = nullptr;
        r = sd_bus_message_read(message, "s", &key);
        if (r >= 0)
            r = sd_bus_message_peek_type(message, nullptr, &contents);
        std::string* into = nullptr;
        // Only a known key holding a string is kept. Other entries leave `into` null and are
        // skipped whole, so unknown platform data does no harm.
        if (r >= 0 && contents && std::strcmp(contents, "s") == 0)
            into = std::strcmp(key, kActivationTokenKey) == 0 ? &activationToken
                   : std::strcmp(key, kStartupIdKey) == 0     ? &startupId
                                                              : nullptr;
        if (r >= 0)
            r = into ? sd_bus_message_read(message, "v", "s", &value)
                     : sd_bus_message_skip(message, "v");
        // A key given twice keeps its last value, and an invalid value empties it.
        if (r >= 0 && into)
            *into = validOrEmpty(value);
        if (r >= 0)
            r = sd_bus_message_exit_container(message);
    }
    // sd-bus answers the caller with an error made from the negative result; the callback has not
    // run.
    if (r < 0)
        return r;
    static_cast<InstanceServer*>(self)->onActivate_(!activationToken.empty() ? activationToken
                                                                             : startupId);
    return sd_bus_reply_method_return(message, "");
}

} // namespace vantorel
