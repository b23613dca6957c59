#include "errorreporttext.h"

namespace vantorel::platform {

std::string errorReportText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

std::string errorReportTitle(std::string_view fileName, LowerCase lowerCase) {
    const std::string_view name = fileName.substr(0, fileName.find('.'));
    // The first character whole: its lead byte and the bytes that continue it.
    std::size_t first = name.empty() ? 0 : 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80)
        ++first;
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

} // namespace vantorel::platform
