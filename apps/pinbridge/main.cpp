#include "apps/pinbridge/Options.h"
#include "apps/pinbridge/Run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifdef PB_WINDOW_PROGRAM
#include <unistd.h>
#endif

namespace {

#ifdef PB_WINDOW_PROGRAM

// The window and the screenshots are a program of their own beside this one (pinbridge-window),
// so a headless run does not load the window system's, the graphics driver's and their
// libraries at start: about a third of a one-frame run went to the loader binding them. The
// process becomes that program with the same command line; this returns only when it cannot.
int RunWindowProgram(int argc, char** argv) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv[0], ec);
    std::string program = (exe.parent_path() / PB_WINDOW_PROGRAM).string();
    std::vector<char*> args(argv, argv + argc + 1); // with the closing null
    args[0] = program.data();
    std::fflush(stdout);
    std::fflush(stderr);
    execv(program.c_str(), args.data());
    const int error = errno;
    std::fprintf(stderr,
                 "pinbridge: cannot start %s, which draws the window and the screenshots (%s); "
                 "run with --headless to play without one\n",
                 program.c_str(), std::strerror(error));
    return 2;
}

#endif

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (std::optional<int> code = app::ReadCommandLine(argc, argv, options))
        return *code;

    if (!options.headless) {
#ifdef PB_WINDOW_PROGRAM
        return RunWindowProgram(argc, argv);
#else
        std::fputs("pinbridge: this build has no window; run it with --headless (see --help)\n",
                   stderr);
        return 2;
#endif
    }
    app::CatchStopSignals();
    if (int code = app::SetUp(options, argv[0]))
        return code;
    return app::RunHeadless(options);
}
