// vantorel-maptime: starts a command under X11 and prints how long it took
// until a window of it was mapped, or until a given window became the active
// one, in milliseconds from just before the command was started.
//
//   vantorel-maptime --map COMMAND [ARGUMENT...]
//       waits for the first top-level window mapped (a window manager's
//       frame counts); prints "MAP", and ends the command (SIGTERM)
//   vantorel-maptime --active WINDOW COMMAND [ARGUMENT...]
//       waits until WINDOW (hex or decimal id) is the active window and the
//       command has ended; prints "ACTIVE ENDED STATUS"
//
// A figure not seen within 10 s is printed as -1. The window manager must
// keep _NET_ACTIVE_WINDOW on the root window, as openbox does.

#include "platform/linux/x11atom.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

double nowMs() {
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

xcb_window_t activeWindow(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t active) {
    const auto cookie = xcb_get_property(connection, 0, root, active, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return xcb_window_t{XCB_WINDOW_NONE};
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

int main(int argc, char** argv) {
    const bool mapMode = argc > 2 && std::strcmp(argv[1], "--map") == 0;
    const bool activeMode = argc > 3 && std::strcmp(argv[1], "--active") == 0;
    if (!mapMode && !activeMode) {
        std::fprintf(stderr, "usage: %s --map COMMAND... | --active WINDOW COMMAND...\n", argv[0]);
        return 2;
    }
    const xcb_window_t target =
        activeMode ? static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)) : 0;
    char** command = argv + (mapMode ? 2 : 3);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "maptime: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t active = vantorel::platform::internAtom(connection, "_NET_ACTIVE_WINDOW");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    activeWindow(connection, root,
                 active); // a round trip: the events are asked for before the start

    const double start = nowMs();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(command[0], command);
        std::perror(command[0]);
        ::_exit(127);
    }
    double mapped = -1;
    double activated = -1;
    double ended = -1;
    int status = -1;
    const int fd = xcb_get_file_descriptor(connection);
    while (nowMs() - start < 10000) {
        if (activeMode && ended < 0 && ::waitpid(child, &status, WNOHANG) == child)
            ended = nowMs() - start;
        if (mapMode ? mapped >= 0 : activated >= 0 && ended >= 0)
            break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && mapped < 0 &&
                reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root)
                mapped = nowMs() - start;
            if (type == XCB_PROPERTY_NOTIFY && activated < 0 &&
                reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == active &&
                activeWindow(connection, root, active) == target)
                activated = nowMs() - start;
            std::free(event);
        }
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 2);
    }
    if (mapMode) {
        ::kill(child, SIGTERM);
        ::waitpid(child, &status, 0);
        std::printf("%.2f\n", mapped);
    } else {
        std::printf("%.2f %.2f %d\n", activated, ended,
                    ended >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    xcb_disconnect(connection);
    return 0;
}
