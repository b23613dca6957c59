// vantorel-fake-input: keys and pointer for a KWin session through KWin's
// fake input protocol (org_kde_kwin_fake_input), which KWin's own seat
// takes as a real keyboard and mouse; needs the compositor started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
//
//   vantorel-fake-input STEP...
//     key NAME[+NAME...]   press the keys in order, release them in reverse
//                          (Return, Escape, Down, End, ctrl+End, a, 2, ...)
//     type TEXT            ASCII letters, digits, space and a few signs
//     move X Y             pointer to a point of the desktop
//     click [BUTTON]       press and release (1 left, 2 middle, 3 right)
//     sleep MS

#include "fake-input-client-protocol.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <linux/input-event-codes.h>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include <wayland-client.h>

namespace {

// Filled in by onGlobal while main waits for the registry. The pointer stays null if the
// compositor never announces the interface.
struct Session {
    org_kde_kwin_fake_input* input = nullptr;
    uint32_t version = 0;
};

// Runs once for each global the compositor announces and binds only the fake input one. The
// version is capped at 4 and never exceeds the offer, since binding above it is a protocol error:
// an offer of 5 binds 4, an offer of 2 binds 2, which main then refuses.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* session = static_cast<Session*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        session->version = std::min<uint32_t>(version, 4);
        session->input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, session->version));
    }
}

// Does nothing, but the listener needs an entry for this event, because libwayland calls through
// the pointer.
void onGlobalRemove(void*, wl_registry*, uint32_t) {}

// Static because libwayland keeps the pointer to the listener instead of a copy.
const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

const std::map<std::string, uint32_t>& namedKeys() {
    static const std::map<std::string, uint32_t> keys = {
        {"Return", KEY_ENTER}, {"Escape", KEY_ESC},     {"Down", KEY_DOWN},
        {"Up", KEY_UP},        {"Left", KEY_LEFT},      {"Right", KEY_RIGHT},
        {"End", KEY_END},      {"Home", KEY_HOME},      {"Next", KEY_PAGEDOWN},
        {"Prior", KEY_PAGEUP}, {"Tab", KEY_TAB},        {"BackSpace", KEY_BACKSPACE},
        {"space", KEY_SPACE},  {"ctrl", KEY_LEFTCTRL},  {"shift", KEY_LEFTSHIFT},
        {"alt", KEY_LEFTALT},  {"super", KEY_LEFTMETA}, {"F4", KEY_F4},
        {"grave", KEY_GRAVE},  {"minus", KEY_MINUS},    {"period", KEY_DOT},
        {"slash", KEY_SLASH},  {"colon", KEY_SEMICOLON}};
    return keys;
}

/// The key of an ASCII character on a US keyboard, and whether it needs Shift.
bool keyOfCharacter(char c, uint32_t& key, bool& shift) {
    // Key codes run consecutively along each of these keyboard rows, so a row's first code plus
    // the position in the string gives the key. For 'e' that is KEY_Q (16) + 2 = 18, KEY_E; '0'
    // stands last, as on the keyboard.
    static const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint32_t firsts[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    shift = false;
    if (c >= 'A' && c <= 'Z') {
        shift = true;
        c = static_cast<char>(c - 'A' + 'a');
    }
    // strchr also finds the terminating NUL, so the test of c keeps a zero character from matching
    // a row's end.
    for (int row = 0; row < 4; ++row)
        if (const char* at = std::strchr(rows[row], c); at && c) {
            key = firsts[row] + static_cast<uint32_t>(at - rows[row]);
            return true;
        }
    switch (c) {
    case ' ':
        key = KEY_SPACE;
        return true;
    case '.':
        key = KEY_DOT;
        return true;
    case '/':
        key = KEY_SLASH;
        return true;
    case '-':
        key = KEY_MINUS;
        return true;
    case ':':
        key = KEY_SEMICOLON;
        shift = true;
        return true;
    case '`':
        key = KEY_GRAVE;
        return true;
    default:
        return false;
    }
}

// Tries the table first, then a single character. One that needs Shift is refused, as only one key
// code is returned: "A" fails and has to be written shift+a.
bool keyOfName(const std::string& name, uint32_t& key) {
    if (const auto found = namedKeys().find(name); found != namedKeys().end()) {
        key = found->second;
        return true;
    }
    bool shift = false;
    return name.size() == 1 && keyOfCharacter(name[0], key, shift) && !shift;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The roundtrip sends the request and waits until the compositor has handled it. It says nothing
// about the application that receives the key, so a short pause keeps events apart.
void sendKey(wl_display* display, org_kde_kwin_fake_input* input, uint32_t key, bool down) {
    org_kde_kwin_fake_input_keyboard_key(input, key, down ? 1 : 0);
    wl_display_roundtrip(display);
    pause(15);
}

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vantorel-fake-input: no Wayland display\n");
        return 1;
    }
    Session session;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &session);
    // The globals arrive during this roundtrip; without it session.input would still be null
    // below.
    wl_display_roundtrip(display);
    // The keyboard request exists only from version 4 of the protocol.
    if (!session.input || session.version < 4) {
        std::fprintf(stderr, "vantorel-fake-input: the compositor has no fake input (v4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(session.input, "vantorel tests", "input for tests");
    org_kde_kwin_fake_input* input = session.input;
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        // Looks ahead without consuming and gives nullptr past the end, so a step that lacks its
        // argument falls through to the error at the bottom. It counts from the current i, which
        // each branch advances over what it used.
        const auto argument = [&](int n) -> const char* {
            return i + n < argc ? argv[i + n] : nullptr;
        };
        if (step == "key" && argument(1)) {
            std::vector<uint32_t> keys;
            std::string names = argv[++i];
            // For "ctrl+End" the names span 0 to 4 and 5 to 8, then start is 9 and the loop ends.
            // With "ctrl+" start equals the size, so an empty name is looked up and rejected.
            for (size_t start = 0; start <= names.size();) {
                size_t end = names.find('+', start + 1);
                if (end == std::string::npos)
                    end = names.size();
                uint32_t key = 0;
                if (!keyOfName(names.substr(start, end - start), key)) {
                    std::fprintf(stderr, "vantorel-fake-input: unknown key in %s\n", names.c_str());
                    return 2;
                }
                keys.push_back(key);
                start = end + 1;
            }
            // Pressing starts only after every name is resolved, so an unknown one leaves no key
            // held down.
            for (const uint32_t key : keys)
                sendKey(display, input, key, true);
            for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                sendKey(display, input, *key, false);
        } else if (step == "type" && argument(1)) {
            // Characters go out one by one, so those before an untypeable one have already been
            // typed when the program stops.
            for (const char* c = argv[++i]; *c; ++c) {
                uint32_t key = 0;
                bool shift = false;
                if (!keyOfCharacter(*c, key, shift)) {
                    std::fprintf(stderr, "vantorel-fake-input: cannot type '%c'\n", *c);
                    return 2;
                }
                if (shift)
                    sendKey(display, input, KEY_LEFTSHIFT, true);
                sendKey(display, input, key, true);
                sendKey(display, input, key, false);
                if (shift)
                    sendKey(display, input, KEY_LEFTSHIFT, false);
            }
        } else if (step == "move" && argument(1) && argument(2)) {
            // Wayland coordinates are fixed point with 8 fractional bits: 100 is sent as 25600.
            org_kde_kwin_fake_input_pointer_motion_absolute(
                input, wl_fixed_from_int(std::atoi(argv[i + 1])),
                wl_fixed_from_int(std::atoi(argv[i + 2])));
            i += 2;
            wl_display_roundtrip(display);
            pause(30);
        } else if (step == "click") {
            uint32_t button = BTN_LEFT;
            // The button is optional: the next argument is taken only if it is all digits, so in
            // "click sleep 50" the word sleep remains the next step. Numbers other than 2 and 3
            // mean the left button.
            if (argument(1) && std::strspn(argument(1), "0123456789") == std::strlen(argument(1))) {
                const int n = std::atoi(argv[++i]);
                button = n == 2 ? BTN_MIDDLE : n == 3 ? BTN_RIGHT : BTN_LEFT;
            }
            org_kde_kwin_fake_input_button(input, button, 1);
            wl_display_roundtrip(display);
            pause(30);
            org_kde_kwin_fake_input_button(input, button, 0);
            wl_display_roundtrip(display);
            pause(30);
        } else if (step == "sleep" && argument(1)) {
            pause(std::atoi(argv[++i]));
        } else {
            // Exit code 2 means a bad step, 1 a failed setup. Earlier steps have already taken
            // effect.
            std::fprintf(stderr, "vantorel-fake-input: cannot read step %s\n", step.c_str());
            return 2;
        }
    }
    // Lets requests still buffered reach the compositor before the connection closes, such as the
    // authentication when no step was given.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
