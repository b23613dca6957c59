// vantorel-activation-token: asks the Wayland compositor for an activation
// token (xdg-activation-v1), as a launcher does before it starts a program,
// and prints it. The token carries no seat or serial, as the one of a
// launcher started from a shortcut may not.

#include "xdg-activation-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <wayland-client.h>

namespace {

struct Session {
    xdg_activation_v1* activation = nullptr;
    std::string token;
    bool done = false;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        static_cast<Session*>(data)->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

void onToken(void* data, xdg_activation_token_v1*, const char* token) {
    auto* session = static_cast<Session*>(data);
    session->token = token;
    session->done = true;
}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};
const xdg_activation_token_v1_listener kTokenListener = {onToken};

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vantorel-activation-token: no Wayland display\n");
        return 1;
    }
    Session session;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &session);
    wl_display_roundtrip(display);
    if (!session.activation) {
        std::fprintf(stderr,
                     "vantorel-activation-token: the compositor has no xdg_activation_v1\n");
        return 1;
    }
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(session.activation);
    xdg_activation_token_v1_add_listener(request, &kTokenListener, &session);
    xdg_activation_token_v1_commit(request);
    while (!session.done && wl_display_dispatch(display) != -1) {
    }
    if (!session.done)
        return 1;
    std::printf("%s\n", session.token.c_str());
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(session.activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
