#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The level designer's command line: check, solve and rebalance level files.
class LevelsTool {
public:
    // Exit codes.
    static constexpr int Ok = 0;
    static constexpr int LevelProblems = 1; // a level has problems, cannot be won or loaded
    static constexpr int UsageError = 2;

    // Runs one command line (without the program name). `defaultContent` is the content folder
    // used when neither --content nor $PINBRIDGE_CONTENT names one.
    static int Run(const std::vector<std::string>& args,
                   const std::filesystem::path& defaultContent, std::ostream& out,
                   std::ostream& err);

    static std::string UsageText();

    // A stage name as the editor saves it (letters, digits, _ and -, at most 64): a level name
    // can never reach outside the levels folder or name a file by its extension.
    static bool IsPlainName(const std::string& name);
    // An argument that names a file rather than a level: it holds a '/' or ends in ".json".
    // Such a file is read as it is named, from wherever it lies.
    static bool IsLevelPath(const std::string& arg);
    // A path that may be read as a level: it ends in ".json" after a file name.
    static bool IsLevelFilePath(const std::string& arg);
};

} // namespace app
