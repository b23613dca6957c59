// One program per folder on a private session bus of the test's own: a
// start becomes the folder's program or hands over to it with its token;
// a silent owner is given up on; garbage and floods leave the owner serving;
// another user is never served; without a bus a start runs alone at once.

#include "app/linux/buspump.h"
#include "app/linux/instancebus.h"
#include "platform/laterstart.h"
#include "support/tempfolder.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using vantorel::Claim;
using vantorel::InstanceServer;
using vantorel::StartTokens;
using vantorel::test::TempFolder;
using namespace std::chrono_literals;

// A dbus-daemon of the test's own, open to every user (the bus's default
// lets its own user alone in), so that another user's calls reach the
// program and are refused by it.
class PrivateBus : public ::testing::Environment {
public:
    // Runs once before the first test. It starts the daemon, points this process's environment at
    // it and returns only when the socket exists, since the tests and their forked children find
    // the bus through that variable alone.
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>();
        ::chmod(folder_->path("").c_str(), 0755);
        const std::string config = folder_->path("bus.conf");
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the fork below lets the daemon read it.
        std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" << folder_->path("bus")
                              << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
        daemon_ = ::fork();
        // The child turns into the daemon. If the exec fails, _exit ends it without running the
        // exit handlers and static destructors copied from the test program.
        if (daemon_ == 0) {
            ::execl(VANTOREL_DBUS_DAEMON, "dbus-daemon", "--nofork", "--nopidfile",
                    ("--config-file=" + config).c_str(), nullptr);
            ::_exit(127);
        }
        const std::string address = "unix:path=" + folder_->path("bus");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // The daemon makes its socket some time after the fork. 500 waits of 10 ms give it about
        // five seconds; after that the assertion below reports it.
        for (int i = 0; i < 500 && ::access(folder_->path("bus").c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(::access(folder_->path("bus").c_str(), F_OK), 0) << "no bus daemon";
    }
    // The daemon is ended and reaped before the folder goes, because its socket and its
    // configuration lie in there.
    void TearDown() override {
        ::kill(daemon_, SIGTERM);
        ::waitpid(daemon_, nullptr, 0);
        folder_.reset();
    }

private:
    std::unique_ptr<TempFolder> folder_;
    pid_t daemon_ = -1;
};

// Registered during static initialisation, since an environment must be known before RUN_ALL_TESTS
// begins. GoogleTest owns the object from here on and deletes it itself.
const auto* const kBus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// A start that won its folder, together with the server on its connection. If the claim ends
// otherwise, `server` stays null, so a test asserts on it before use. The server's callback
// captures `this`, so an Owner must stay where it was built.
struct Owner {
    // In the order the server hands them over, empty ones included. Declared before `server` and
    // so destroyed after it, as the callback writes in here.
    std::vector<std::string> tokens;
    std::unique_ptr<InstanceServer> server;

    explicit Owner(const std::string& folder) {
        Claim claim = vantorel::claimFolder(folder, {});
        EXPECT_EQ(claim.kind, Claim::Kind::Owner) << claim.problem;
        if (claim.kind == Claim::Kind::Owner)
            server = std::make_unique<InstanceServer>(
                claim.bus, claim.busName, [this](const std::string& t) { tokens.push_back(t); });
    }
    /// Runs a later start of `folder` with `tokens` while serving.
    Claim laterStart(const std::string& folder, const StartTokens& startTokens = {}) {
        // claimFolder blocks until the owner answers, so it runs on a thread of its own while this
        // one serves. On a single thread nobody would be left to answer it.
        auto later = std::async(std::launch::async,
                                [&] { return vantorel::claimFolder(folder, startTokens); });
        while (later.wait_for(0s) != std::future_status::ready) {
            server->process(64);
            // Waits at most 20,000 microseconds, that is 20 ms, so the loop looks at the future
            // again even when nothing more arrives on the bus.
            sd_bus_wait(server->bus(), 20'000);
        }
        return later.get();
    }
};

TEST(InstanceBus, OneNamePerFolderWhateverPathLeadsThere) {
    TempFolder one;
    TempFolder other;
    // The link lies in `other` but leads to `one`. A name made from the path's text, and not from
    // the folder it reaches, would fail the comparisons below.
    const std::string link = other.path("link");
    ASSERT_EQ(::symlink(one.path("").c_str(), link.c_str()), 0);
    const std::string name = vantorel::busNameOf(one.path(""));
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(vantorel::busNameOf(link), name);
    EXPECT_EQ(vantorel::busNameOf(one.path("") + "/./"), name);
    EXPECT_NE(vantorel::busNameOf(other.path("")), name);
    EXPECT_EQ(vantorel::busNameOf(one.path("missing")), "");
    // The name must also give a valid object path, because the method calls are addressed to that
    // path.
    EXPECT_TRUE(sd_bus_object_path_is_valid(vantorel::objectPathOf(name).c_str()));
}

TEST(InstanceBus, TokensPassedOnAreShortPrintableWords) {
    EXPECT_TRUE(vantorel::isValidToken(""));
    EXPECT_TRUE(vantorel::isValidToken("abc_TIME123-x:1"));
    // The limit itself still passes; one byte more is refused.
    EXPECT_TRUE(vantorel::isValidToken(std::string(vantorel::kMaxTokenSize, 'a')));
    EXPECT_FALSE(vantorel::isValidToken(std::string(vantorel::kMaxTokenSize + 1, 'a')));
    // A space, a newline, a tab, DEL and a letter of two UTF-8 bytes: neither blanks, control
    // characters nor bytes above 0x7F get through.
    for (const char* bad : {"a b", "a\nb", "a\tb", "\x7f", "\xc3\xa9"})
        EXPECT_FALSE(vantorel::isValidToken(bad)) << bad;

    ::setenv("XDG_ACTIVATION_TOKEN", "wayland-1", 1);
    ::setenv("DESKTOP_STARTUP_ID", "bad id", 1);
    // Each variable is judged on its own. "bad id" has a space and becomes empty, while
    // "wayland-1" beside it is kept.
    StartTokens tokens = vantorel::startTokens();
    EXPECT_EQ(tokens.activationToken, "wayland-1");
    EXPECT_EQ(tokens.startupId, "");
    ::unsetenv("XDG_ACTIVATION_TOKEN");
    ::setenv("DESKTOP_STARTUP_ID", "x11_TIME5", 1);
    // Read a second time to show that an unset variable gives an empty token and that nothing is
    // kept from the first reading.
    tokens = vantorel::startTokens();
    EXPECT_EQ(tokens.activationToken, "");
    EXPECT_EQ(tokens.startupId, "x11_TIME5");
    ::unsetenv("DESKTOP_STARTUP_ID");
}

TEST(InstanceBus, ALaterStartHandsOverWithItsToken) {
    TempFolder folder;
    Owner owner(folder.path(""));
    ASSERT_TRUE(owner.server);
    struct Case {
        StartTokens given;
        const char* received;
    };
    // The activation token wins when both are given, and the startup id is used when the first is
    // empty. With neither, the owner is still called, with an empty token.
    const Case cases[] = {
        {{"wayland-token", "x11-id"}, "wayland-token"},
        {{"", "x11_TIME7"}, "x11_TIME7"},
        {{"", ""}, ""},
    };
    for (const Case& c : cases) {
        const Claim later = owner.laterStart(folder.path(""), c.given);
        EXPECT_EQ(later.kind, Claim::Kind::HandedOver) << later.problem;
        // Asserted before back(), which is undefined on an empty vector.
        ASSERT_FALSE(owner.tokens.empty());
        EXPECT_EQ(owner.tokens.back(), c.received);
    }
    // Three later starts make three entries. The empty token counts too, so each start called the
    // owner exactly once.
    EXPECT_EQ(owner.tokens.size(), 3u);

    // Another folder is another program.
    TempFolder another;
    const Claim second = vantorel::claimFolder(another.path(""), {});
    EXPECT_EQ(second.kind, Claim::Kind::Owner);
    // No server is built on this claim, so its connection is closed by hand; that also gives the
    // name back to the bus.
    sd_bus_flush_close_unref(second.bus);
}

TEST(InstanceBus, AStartWhileTheFirstIsLoadingWaitsForIt) {
    TempFolder folder;
    Claim first = vantorel::claimFolder(folder.path(""), {});
    ASSERT_EQ(first.kind, Claim::Kind::Owner);
    auto later = std::async(std::launch::async, [&] {
        return vantorel::claimFolder(folder.path(""), {"t", ""});
    });
    // The first start is still loading its window: nothing is served yet.
    EXPECT_EQ(later.wait_for(500ms), std::future_status::timeout);
    std::vector<std::string> tokens;
    // The later start has had half a second to send its call, so the server built now has to
    // answer a call that may be older than itself.
    InstanceServer server(first.bus, first.busName,
                          [&](const std::string& t) { tokens.push_back(t); });
    while (later.wait_for(0s) != std::future_status::ready) {
        server.process(64);
        sd_bus_wait(server.bus(), 20'000);
    }
    EXPECT_EQ(later.get().kind, Claim::Kind::HandedOver);
    // Exactly one entry: the wait before the server existed neither lost the call nor repeated it.
    EXPECT_EQ(tokens, std::vector<std::string>{"t"});
}

TEST(InstanceBus, TwoStartsAtOnceMakeOneProgram) {
    TempFolder folder;
    auto start = [&] { return vantorel::claimFolder(folder.path(""), {}); };
    auto a = std::async(std::launch::async, start);
    auto b = std::async(std::launch::async, start);
    // One of them owns the name and returns at once; the other waits for it.
    std::future<Claim>* owner = nullptr;
    // Nothing is served yet, so the start that has to hand over cannot finish. Whichever future is
    // ready first is therefore taken for the owner, and the kind is checked below.
    while (!owner) {
        if (a.wait_for(10ms) == std::future_status::ready)
            owner = &a;
        else if (b.wait_for(10ms) == std::future_status::ready)
            owner = &b;
    }
    std::future<Claim>& other = owner == &a ? b : a;
    // get() empties the future, so from here on only `other` may still be polled.
    Claim claim = owner->get();
    ASSERT_EQ(claim.kind, Claim::Kind::Owner);
    int shown = 0;
    InstanceServer server(claim.bus, claim.busName, [&](const std::string&) { ++shown; });
    while (other.wait_for(0s) != std::future_status::ready) {
        server.process(64);
        sd_bus_wait(server.bus(), 20'000);
    }
    EXPECT_EQ(other.get().kind, Claim::Kind::HandedOver);
    // Counts calls to the owner: one losing start must show the window once, neither zero times
    // nor twice.
    EXPECT_EQ(shown, 1);
}

TEST(InstanceBus, AProgramThatCannotServeLetsTheNameGo) {
    TempFolder folder;
    Claim first = vantorel::claimFolder(folder.path(""), {});
    ASSERT_EQ(first.kind, Claim::Kind::Owner);
    // '-' makes the object path invalid: Activate cannot be served there.
    InstanceServer server(first.bus, first.busName + "-", [](const std::string&) {});
    EXPECT_NE(server.problem(), "");
    // After the failed set-up, process() reports -1 and not a count, so a caller can tell that
    // this server is of no use.
    EXPECT_EQ(server.process(64), -1);
    // A later start is not refused by a program it cannot reach: it runs.
    const Claim later = vantorel::claimFolder(folder.path(""), {});
    EXPECT_EQ(later.kind, Claim::Kind::Owner) << later.problem;
    sd_bus_flush_close_unref(later.bus);
}

TEST(InstanceBus, ASilentOwnerIsGivenUpOnAndAGoneOneReplaced) {
    TempFolder folder;
    Claim first = vantorel::claimFolder(folder.path(""), {});
    ASSERT_EQ(first.kind, Claim::Kind::Owner);
    // It owns the name and never reads its connection (stopped, frozen).
    const auto before = std::chrono::steady_clock::now();
    // Called on this thread on purpose: with nobody serving, claimFolder has to come back through
    // its own time limit, which the check below holds under ten seconds.
    const Claim later = vantorel::claimFolder(folder.path(""), {});
    EXPECT_EQ(later.kind, Claim::Kind::NotAnswering);
    EXPECT_EQ(later.problem, vantorel::platform::kPeerNotAnswering);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);

    // Closing the connection makes the bus release the name, as the end of the owning process
    // would. The next start then finds it free.
    sd_bus_flush_close_unref(first.bus);
    const Claim next = vantorel::claimFolder(folder.path(""), {});
    EXPECT_EQ(next.kind, Claim::Kind::Owner);
    sd_bus_flush_close_unref(next.bus);
}

/// A method call to the owner of `name` on a connection of its own; the
/// error's name, empty for a plain reply.
template <typename Fill>
std::string call(sd_bus* bus, const std::string& name, const char* interface, const char* member,
                 Fill fill) {
    sd_bus_message* m = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    EXPECT_GE(sd_bus_message_new_method_call(
                  bus, &m, name.c_str(), vantorel::objectPathOf(name).c_str(), interface, member),
              0);
    // The arguments must go in before the call, since a message is sealed when it is sent and
    // takes no more after that.
    fill(m);
    // The limit is in microseconds: five seconds, so an owner that never replies fails the test
    // and does not hang it.
    const int r = sd_bus_call(bus, m, 5'000'000, &error, &reply);
    // Copied out before the error is freed. A failure without a name becomes "failed", so an empty
    // result keeps its one meaning, a plain reply.
    std::string result = r < 0 ? (error.name ? error.name : "failed") : "";
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(m);
    return result;
}

TEST(InstanceBus, GarbageAndFloodsLeaveTheProgramServing) {
    TempFolder folder;
    Claim first = vantorel::claimFolder(folder.path(""), {});
    ASSERT_EQ(first.kind, Claim::Kind::Owner);
    const std::string name = first.busName;
    std::vector<std::string> tokens;
    InstanceServer server(first.bus, name, [&](const std::string& t) { tokens.push_back(t); });

    // The caller has its own thread and its own connection, as an sd-bus connection must not be
    // shared between threads. The errors come back through the future, so they need no lock.
    auto caller = std::async(std::launch::async, [&] {
        sd_bus* bus = nullptr;
        EXPECT_GE(sd_bus_open_user(&bus), 0);
        const char* app = "org.freedesktop.Application";
        std::vector<std::string> errors;
        errors.push_back(call(bus, name, app, "Quit", [](sd_bus_message*) {}));
        // A string where the method takes a dictionary: the signature "s" does not match "a{sv}".
        errors.push_back(call(bus, name, app, "Activate", [](sd_bus_message* m) {
            sd_bus_message_append(m, "s", "not a dictionary");
        }));
        errors.push_back(call(bus, name, "org.example.Other", "Activate",
                              [](sd_bus_message* m) { sd_bus_message_append(m, "a{sv}", 0); }));
        // Tokens that are no strings or no tokens, and a large odd dictionary.
        errors.push_back(call(bus, name, app, "Activate", [](sd_bus_message* m) {
            // After the count 3 each entry is a key, the signature of its value and the value.
            // "as" takes a count of its own, here 2, before its strings.
            sd_bus_message_append(m, "a{sv}", 3, "activation-token", "u", 7u, "desktop-startup-id",
                                  "as", 2, "a", "b", "other", "s", "x");
        }));
        // 2002 entries: 2000 unknown keys, a token of 1 MiB (1 << 20 bytes) and one with a space,
        // which isValidToken refuses. The count is built in a loop, so the array is opened and
        // closed by hand.
        errors.push_back(call(bus, name, app, "Activate", [](sd_bus_message* m) {
            const std::string huge(1 << 20, 'x');
            sd_bus_message_open_container(m, 'a', "{sv}");
            for (int i = 0; i < 2000; ++i)
                sd_bus_message_append(m, "{sv}", std::to_string(i).c_str(), "v", "s", "x");
            sd_bus_message_append(m, "{sv}", "activation-token", "s", huge.c_str());
            sd_bus_message_append(m, "{sv}", "desktop-startup-id", "s", "two words");
            sd_bus_message_close_container(m);
        }));
        // A flood: calls sent without waiting for their answers.
        for (int i = 0; i < 3000; ++i) {
            // Odd rounds call Activate and even ones a method that does not exist, 1500 of each.
            // The null cookie in the send below means that no answer is matched to the call.
            sd_bus_message* m = nullptr;
            sd_bus_message_new_method_call(bus, &m, name.c_str(),
                                           vantorel::objectPathOf(name).c_str(), app,
                                           i % 2 ? "Activate" : "Nothing");
            sd_bus_message_append(m, "a{sv}", 0);
            sd_bus_send(bus, m, nullptr);
            sd_bus_message_unref(m);
        }
        // Flushing writes out what is still queued; closing alone would drop it and shorten the
        // flood.
        sd_bus_flush_close_unref(bus);
        return errors;
    });
    while (caller.wait_for(0s) != std::future_status::ready) {
        server.process(64);
        sd_bus_wait(server.bus(), 20'000);
    }
    const std::vector<std::string> errors = caller.get();
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], SD_BUS_ERROR_UNKNOWN_METHOD);
    EXPECT_EQ(errors[1], SD_BUS_ERROR_INVALID_ARGS);
    EXPECT_FALSE(errors[2].empty());
    // A dictionary of the right type gets a plain reply even when its token entries cannot be
    // used. The two results that follow are the odd types and the huge dictionary.
    EXPECT_EQ(errors[3], "");
    EXPECT_EQ(errors[4], "");

    // Emptied so that old tokens cannot satisfy the check below. Calls left over from the flood
    // may still add entries first, which is why that check looks at the last one.
    tokens.clear();
    auto start = std::async(std::launch::async, [&] {
        return vantorel::claimFolder(folder.path(""), {"after", ""});
    });
    while (start.wait_for(0s) != std::future_status::ready) {
        server.process(64);
        sd_bus_wait(server.bus(), 20'000);
    }
    EXPECT_EQ(start.get().kind, Claim::Kind::HandedOver);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back(), "after");
}

TEST(InstanceBus, ThePumpServesInsideTheEventLoopAndKeepsItTurning) {
    TempFolder folder;
    Claim first = vantorel::claimFolder(folder.path(""), {});
    ASSERT_EQ(first.kind, Claim::Kind::Owner);
    int argc = 1;
    // A writable array, since argv holds plain char pointers. It, argc and argv are declared
    // before the application because QCoreApplication refers to them for as long as it lives.
    char name[] = "instancebus_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    std::vector<std::string> tokens;
    InstanceServer server(first.bus, first.busName,
                          [&](const std::string& t) { tokens.push_back(t); });
    // Nobody calls process() in this test: the pump has to do it from the event loop. Declared
    // after the server, it is destroyed before it.
    vantorel::BusPump pump(server);
    const std::string busName = first.busName;
    auto flood = std::async(std::launch::async, [&] {
        sd_bus* bus = nullptr;
        sd_bus_open_user(&bus);
        for (int i = 0; i < 2000; ++i) {
            sd_bus_message* m = nullptr;
            sd_bus_message_new_method_call(bus, &m, busName.c_str(),
                                           vantorel::objectPathOf(busName).c_str(),
                                           "org.freedesktop.Application", "Activate");
            sd_bus_message_append(m, "a{sv}", 0);
            sd_bus_send(bus, m, nullptr);
            sd_bus_message_unref(m);
        }
        sd_bus_flush_close_unref(bus);
        // Made after the flood has been flushed, so the token "last" stands behind 2000 calls and
        // arrives only if the pump works through them.
        return vantorel::claimFolder(folder.path(""), {"last", ""});
    });
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        // A wait of zero only asks for the state. A blocking wait here would stop the loop that
        // the start in `flood` needs for its answer.
        if (flood.wait_for(0s) == std::future_status::ready)
            QCoreApplication::quit();
    });
    tick.start(5);
    QCoreApplication::exec();
    EXPECT_EQ(flood.get().kind, Claim::Kind::HandedOver);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back(), "last");
    // A pump that kept the loop to itself until the flood ran dry would hold the timer back, so
    // more than one tick shows that other events had their turn.
    EXPECT_GT(ticks, 1);
}

TEST(InstanceBus, AnotherUsersProgramIsNeverReached) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    TempFolder folder;
    ::chmod(folder.path("").c_str(), 0755);
    // Another user owns the folder's name: a start of this user's ends.
    int ready[2];
    // The child reports through the pipe once its claim is decided. Without that, this process
    // might claim the name first.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(ready[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        Claim claim = vantorel::claimFolder(folder.path(""), {});
        const char byte = claim.kind == Claim::Kind::Owner ? 'o' : 'x';
        (void)::write(ready[1], &byte, 1);
        // Any call that gets through ends the child with 3, so a child that is still running later
        // proves that it was never activated.
        InstanceServer server(claim.bus, claim.busName, [](const std::string&) { ::_exit(3); });
        for (;;) {
            server.process(64);
            sd_bus_wait(server.bus(), UINT64_MAX);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child has claimed. If it ended early, the read gives 0 and the assertion
    // fails, but only because this process closed its own writing end above.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(byte, 'o');
    const Claim mine = vantorel::claimFolder(folder.path(""), {});
    EXPECT_EQ(mine.kind, Claim::Kind::NameHeld) << mine.problem;
    EXPECT_NE(mine.problem.find(vantorel::platform::kInstanceNameHeld), std::string::npos);
    int status = 0;
    // With WNOHANG, 0 means that the child still runs. Its number would come back if the callback
    // had ended it.
    EXPECT_EQ(::waitpid(other, &status, WNOHANG), 0) << "the other user's program was called";
    ::kill(other, SIGKILL);
    ::waitpid(other, &status, 0);

    // This user's program refuses another user's call.
    TempFolder mineFolder;
    Owner owner(mineFolder.path(""));
    ASSERT_TRUE(owner.server);
    const std::string busName = vantorel::busNameOf(mineFolder.path(""));
    const pid_t caller = ::fork();
    if (caller == 0) {
        // The exit codes tell the outcomes apart: 2 for a failed change of user, 4 for no bus, 5
        // for another answer than a refusal, 0 for the refusal wanted.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        sd_bus* bus = nullptr;
        if (sd_bus_open_user(&bus) < 0)
            ::_exit(4);
        const std::string error =
            call(bus, busName, "org.freedesktop.Application", "Activate",
                 [](sd_bus_message* m) { sd_bus_message_append(m, "a{sv}", 0); });
        ::_exit(error == SD_BUS_ERROR_ACCESS_DENIED ? 0 : 5);
    }
    // Polls the child without blocking, because it waits for a reply that only this loop can give.
    while (::waitpid(caller, &status, WNOHANG) == 0) {
        owner.server->process(64);
        sd_bus_wait(owner.server->bus(), 20'000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refusal has to come before the callback: a call that was answered with an error but
    // still delivered its token would show here.
    EXPECT_TRUE(owner.tokens.empty());
}

TEST(InstanceBus, WithoutASessionBusAStartRunsAloneAtOnce) {
    // Copied into a string, because the loop changes the variable and the pointer from getenv may
    // not outlive that.
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    TempFolder folder;
    struct Case {
        const char* address; // null: unset
        const char* runtime;
    };
    const std::string dead = "unix:path=" + folder.path("no-bus");
    // In turn: an address with no socket behind it, neither variable set, and a runtime folder
    // that does not exist. `dead` must outlive the table, which holds a pointer into it.
    const Case cases[] = {{dead.c_str(), nullptr}, {nullptr, nullptr}, {nullptr, "/nonexistent"}};
    for (const Case& c : cases) {
        c.address ? ::setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1)
                  : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // Saved as a copy before the change and put back at the end of each round, so the next
        // round starts from the real value.
        const std::string savedRuntime = runtime ? runtime : "";
        c.runtime ? ::setenv("XDG_RUNTIME_DIR", c.runtime, 1) : ::unsetenv("XDG_RUNTIME_DIR");
        const Claim claim = vantorel::claimFolder(folder.path(""), {});
        EXPECT_EQ(claim.kind, Claim::Kind::NoBus);
        EXPECT_NE(claim.problem.find("a second start cannot find this one"), std::string::npos)
            << claim.problem;
        EXPECT_EQ(claim.bus, nullptr);
        if (!savedRuntime.empty())
            ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

} // namespace
