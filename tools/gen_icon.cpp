// Writes the program icon into a folder: vantorel.ico (48 x 48, 32 bits with
// alpha) and vantorel.png (the same image). The files in resources/ are made
// by this tool: build the target vantorel_icon_files to write them again.
#include "iconart.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    using namespace vantorel::iconart;
    const std::string folder = std::string(argv[1]) + "/";
    const Image image = RenderIcon(48);
    for (const auto& [name, bytes] : {std::pair{"vantorel.ico", EncodeIco(image)},
                                      std::pair{"vantorel.png", EncodePng(image)}}) {
        if (!WriteFile(folder + name, bytes)) {
            std::fprintf(stderr, "%s: cannot write %s%s\n", argv[0], folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
