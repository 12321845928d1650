/*
 * Passes the arguments after the program name, the default content folder and the standard streams
 * to LevelsTool::Run.
 */
#include "apps/pinbridge-levels/LevelsTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::LevelsTool::Run(args, PB_SOURCE_CONTENT_DIR, std::cout, std::cerr);
}
