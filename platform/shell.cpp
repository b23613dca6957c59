#include "shell.h"

namespace vantorel::platform {

std::string AddressToOpen(const std::string& address) {
    return address.rfind("www.", 0) == 0 ? "http://" + address : address;
}

} // namespace vantorel::platform
