/*
 * Checks the text form of a folder: Encode reads its files into one JSON value, and Decode turns
 * such a value back into names and texts. Encode leaves out files it should not or cannot carry
 * and may shorten line files, while Decode accepts a value whole or refuses it with a reason and
 * no files. SnapshotLimits bounds both directions. LastLines does the cutting by whole lines, and
 * TrimLineFiles applies the same cut to the folder on disk.
 */
#include "engine/web/FolderSnapshot.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// Keyed by name, so that comparisons do not depend on the order of the files.
std::map<std::string, std::string> AsMap(const std::vector<SnapshotFile>& files) {
    std::map<std::string, std::string> out;
    for (const SnapshotFile& file : files)
        out[file.name] = file.text;
    return out;
}

std::vector<std::string> NamesIn(const std::string& encoded) {
    std::vector<std::string> names;
    const nlohmann::json value = nlohmann::json::parse(encoded);
    // Walks the object inside value, which is named so that it outlives the loop. The names come
    // out sorted, so expected lists must be sorted too.
    for (const auto& [name, text] : value.at("files").items())
        names.push_back(name);
    return names;
}

TEST(FolderSnapshotTest, AFolderRoundTripsByteForByteInTheAgreedShape) {
    // Control characters, a NUL, a CR LF, DEL, two- to four-byte UTF-8.
    static constexpr char kOdd[] =
        "tab\tcr\r\nnul\0\x01\x1f\x7f\b\fend \xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\x89";
    TempFolder dir;
    const std::map<std::string, std::string> files = {
        {"prefs.json", "{\"ints\": {\"level_num\": 12}, \"strings\": {\"k\": \"a \\\"q\\\" \\\\ "
                       "\\u00e9\"}}\n"},
        {"prefs.json.bak", "{\"ints\": {\"level_num\": 11}}"},
        {"analytics.ndjson", "{\"type\":\"progression\"}\n{\"type\":\"progression\"}\n"},
        {"odd.txt", std::string(kOdd, sizeof kOdd - 1)},
        {"empty", ""},
    };
    for (const auto& [name, text] : files)
        WriteText(dir / name, text);

    FolderSnapshot::Encoded encoded = FolderSnapshot::Encode(dir.path());
    ASSERT_TRUE(encoded.ok) << encoded.error;
    EXPECT_TRUE(encoded.warnings.empty());

    // What the page's test reads: files["prefs.json"] is the file's text.
    const nlohmann::json value = nlohmann::json::parse(encoded.text);
    EXPECT_EQ(value.at("format"), 1);
    EXPECT_EQ(nlohmann::json::parse(value.at("files").at("prefs.json").get<std::string>())
                  .at("ints")
                  .at("level_num"),
              12);

    FolderSnapshot::Decoded decoded = FolderSnapshot::Decode(encoded.text);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // Compares names and bytes together, so a lost file, an extra one or a changed character fails
    // here.
    EXPECT_EQ(AsMap(decoded.files), files);

    // A missing folder is an empty snapshot, not a failure.
    FolderSnapshot::Encoded none = FolderSnapshot::Encode(dir / "missing");
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_TRUE(NamesIn(none.text).empty());
}

TEST(FolderSnapshotTest, LocksTemporaryAndDamagedFilesAndSubfoldersAreLeftOut) {
    struct Case {
        const char* name;
        bool skipped;
    };
    // Skipping goes by the end of the name: .lock, .tmp, .damaged, or .damaged with a number. So
    // .damaged.x and a bare .damaged. are ordinary files, and lockfile has no dot before lock.
    const Case cases[] = {
        {"prefs.json", false},
        {"prefs.json.bak", false},
        {"analytics.ndjson", false},
        {"prefs.json.lock", true},
        {"prefs.json.tmp", true},
        {"prefs.json.bak.tmp", true},
        {"analytics.ndjson.tmp", true},
        {"prefs.json.damaged", true},
        {"prefs.json.damaged.2", true},
        {"prefs.json.bak.damaged.17", true},
        {"prefs.json.damaged.x", false},
        {"prefs.json.damaged.", false},
        {"lockfile", false},
    };
    TempFolder dir;
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        EXPECT_EQ(FolderSnapshot::IsSkipped(c.name), c.skipped) << c.name;
        WriteText(dir / c.name, "x");
        if (!c.skipped)
            kept.push_back(c.name);
    }
    std::filesystem::create_directory(dir / "sub");
    WriteText(dir / "sub" / "inner.json", "x");
    // The link points at a file that is carried, yet it must not show up as a second copy under
    // its own name.
    std::filesystem::create_symlink(dir / "prefs.json", dir / "link.json");

    FolderSnapshot::Encoded encoded = FolderSnapshot::Encode(dir.path());
    ASSERT_TRUE(encoded.ok) << encoded.error;
    // The names were gathered in table order, while NamesIn returns them sorted.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(encoded.text), kept);
}

TEST(FolderSnapshotTest, LastLinesKeepsTheLongestTailOfWholeLinesWithinTheCap) {
    struct Case {
        std::string text;
        std::size_t cap;
        std::string expected;
    };
    // The text of three short lines is 6 bytes. A cap of 5 would start at the break after a, so
    // the result begins at b and has 4 bytes, and a cap of 4 starts exactly at b and keeps that
    // line. With a cap of 1 just the break of c fits, which is no whole line, so the result is
    // empty. A single line longer than the cap is dropped and not shortened.
    const Case cases[] = {
        {"a\nb\nc\n", 100, "a\nb\nc\n"},
        {"a\nb\nc\n", 6, "a\nb\nc\n"},
        {"a\nb\nc\n", 5, "b\nc\n"},
        {"a\nb\nc\n", 4, "b\nc\n"},
        {"a\nb\nc\n", 3, "c\n"},
        {"a\nb\nc\n", 1, ""},
        {"a\nb\nc\n", 0, ""},
        {"one long line\n", 5, ""},
        {"aa\nbb\ncc", 5, "bb\ncc"}, // a last line without its break is kept as it is
        {"aa\nbb\ncc", 4, "cc"},
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderSnapshot::LastLines(c.text, c.cap), c.expected)
            << "cap " << c.cap << " of \"" << c.text << "\"";
}

TEST(FolderSnapshotTest, LineFilesAreCutToTheirLastWholeLinesAndNothingElseIsCut) {
    TempFolder dir;
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "{\"n\":" + std::to_string(i) + "}\n";
    // Over 500 bytes, far above the cap of 100, to show that the cap applies to line files alone.
    // A prefs file cut by lines would no longer parse.
    const std::string prefs = "{\"strings\": {\"big\": \"" + std::string(500, 'p') + "\"}}";
    WriteText(dir / "analytics.ndjson", lines);
    WriteText(dir / "prefs.json", prefs);
    WriteText(dir / "prefs.json.bak", prefs);

    SnapshotLimits limits;
    limits.lineFileCap = 100;
    FolderSnapshot::Encoded encoded = FolderSnapshot::Encode(dir.path(), limits);
    ASSERT_TRUE(encoded.ok) << encoded.error;
    const std::map<std::string, std::string> files =
        AsMap(FolderSnapshot::Decode(encoded.text, limits).files);
    // {"n":NN} and its break are 9 bytes: the last eleven lines fit in 100 bytes.
    std::string lastLines;
    // Eleven lines of 9 bytes make 99, and a twelfth would make 108. Numbers 89 to 99 all have two
    // digits, so the sum holds.
    for (int i = 89; i < 100; ++i)
        lastLines += "{\"n\":" + std::to_string(i) + "}\n";
    EXPECT_EQ(files.at("analytics.ndjson"), lastLines);
    EXPECT_EQ(files.at("prefs.json"), prefs);
    EXPECT_EQ(files.at("prefs.json.bak"), prefs);
    // Encoding cuts only the value; the folder is cut by TrimLineFiles.
    EXPECT_EQ(ReadText(dir / "analytics.ndjson"), lines);

    EXPECT_TRUE(FolderSnapshot::TrimLineFiles(dir.path(), 100).empty());
    EXPECT_EQ(ReadText(dir / "analytics.ndjson"), lastLines);
    EXPECT_EQ(ReadText(dir / "prefs.json"), prefs);
    // No temporary file may stay behind in the folder after the trim.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.ndjson.tmp"));
}

TEST(FolderSnapshotTest, FilesItCannotCarryAreLeftOutWithAReasonAndATooLargeValueFails) {
    TempFolder dir;
    SnapshotLimits limits;
    limits.maxFileBytes = 64;
    // Room for the small first snapshot, but not for the eight files of 60 bytes added later,
    // whose texts alone are 480 bytes.
    limits.maxTotalBytes = 400;
    WriteText(dir / "prefs.json", "{}");
    WriteText(dir / "huge.json", std::string(65, 'h'));
    // The last byte would open a three-byte UTF-8 sequence that never follows. JSON text has to be
    // UTF-8, so this file cannot be carried unchanged.
    WriteText(dir / "latin1.json", "caf\xe9");

    FolderSnapshot::Encoded encoded = FolderSnapshot::Encode(dir.path(), limits);
    // A file that cannot be carried gives a warning and not a failure, so the other files are
    // still saved.
    ASSERT_TRUE(encoded.ok) << encoded.error;
    EXPECT_EQ(NamesIn(encoded.text), std::vector<std::string>{"prefs.json"});
    ASSERT_EQ(encoded.warnings.size(), 2u);
    // Sorted because the order in which a folder lists its files is not fixed.
    std::sort(encoded.warnings.begin(), encoded.warnings.end());
    EXPECT_NE(encoded.warnings[0].find("huge.json: over 64 bytes"), std::string::npos);
    EXPECT_NE(encoded.warnings[1].find("latin1.json: its text is not UTF-8"), std::string::npos);

    // Each file within its limit, the whole value over its own: nothing is written half.
    for (int i = 0; i < 8; ++i)
        WriteText(dir / ("f" + std::to_string(i)), std::string(60, 'x'));
    FolderSnapshot::Encoded tooLarge = FolderSnapshot::Encode(dir.path(), limits);
    // Over the total limit the result is a failure with no text, so a caller has no partial value
    // to store by mistake.
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.text.empty());
    EXPECT_NE(tooLarge.error.find("over the limit of 400"), std::string::npos) << tooLarge.error;
}

TEST(FolderSnapshotTest, DamagedValuesAreRefusedWithTheirReason) {
    // Small limits keep the cases short. A case meant for another reason has to stay within them,
    // or it would be refused for its size.
    SnapshotLimits limits;
    limits.maxFiles = 3;
    limits.maxFileBytes = 10;
    limits.maxTotalBytes = 200;
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"format\":1,\"files\":{\"prefs.json\":\"{}\"}", "not valid JSON"},
        {"{\"format\":1,\"files\":{}} trailing", "not valid JSON"},
        {"[1]", "not a JSON object"},
        {"null", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"{\"files\":{}}", "no \"format\""},
        {"{\"format\":2,\"files\":{}}", "unknown format 2"},
        {"{\"format\":0,\"files\":{}}", "unknown format 0"},
        {"{\"format\":-1,\"files\":{}}", "unknown format -1"},
        {"{\"format\":\"1\",\"files\":{}}", "unknown format \"1\""},
        {"{\"format\":1.5,\"files\":{}}", "unknown format 1.5"},
        {"{\"format\":1}", "no \"files\" object"},
        {"{\"format\":1,\"files\":[]}", "no \"files\" object"},
        {"{\"format\":1,\"files\":\"prefs.json\"}", "no \"files\" object"},
        {"{\"format\":1,\"files\":{\"prefs.json\":5}}", "\"prefs.json\" is not a string"},
        {"{\"format\":1,\"files\":{\"prefs.json\":null}}", "\"prefs.json\" is not a string"},
        {"{\"format\":1,\"files\":{\"prefs.json\":{\"ints\":{}}}}",
         "\"prefs.json\" is not a string"},
        {"{\"format\":1,\"files\":{\"a\":\"\",\"b\":[\"x\"]}}", "\"b\" is not a string"},
        {"{\"format\":1,\"files\":{\"../escape\":\"\"}}", "\"../escape\" is not a plain file name"},
        {"{\"format\":1,\"files\":{\"sub/prefs.json\":\"\"}}", "not a plain file name"},
        {"{\"format\":1,\"files\":{\"\":\"\"}}", "\"\" is not a plain file name"},
        {"{\"format\":1,\"files\":{\"..\":\"\"}}", "not a plain file name"},
        {"{\"format\":1,\"files\":{\"a\\u0000b\":\"\"}}", "not a plain file name"},
        {"{\"format\":1,\"files\":{\"a\":\"\",\"b\":\"\",\"c\":\"\",\"d\":\"\"}}", "over 3 files"},
        {"{\"format\":1,\"files\":{\"a\":\"12345678901\"}}", "\"a\" is over 10 bytes"},
        {"{\"format\":1,\"files\":{}}" + std::string(200, ' '), "over 200 bytes"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper than 8 levels"},
    };
    for (const Case& c : cases) {
        FolderSnapshot::Decoded decoded = FolderSnapshot::Decode(c.text, limits);
        EXPECT_FALSE(decoded.ok) << c.text;
        // Some cases hold a good file ahead of the bad one, such as a before b. That one must not
        // be handed out either, or a restore could fill a folder halfway.
        EXPECT_TRUE(decoded.files.empty()) << c.text;
        EXPECT_NE(decoded.error.find(c.reason), std::string::npos)
            << c.text << " gave: " << decoded.error;
    }

    // At the limits, and with names it would skip, a value is still good.
    FolderSnapshot::Decoded atLimits = FolderSnapshot::Decode(
        "{\"format\":1,\"files\":{\"a\":\"1234567890\",\"b.lock\":\"\",\"c.tmp\":\"\"},\"x\":0}",
        limits);
    ASSERT_TRUE(atLimits.ok) << atLimits.error;
    // Three files and a text of 10 bytes sit exactly on the limits, so the limits are inclusive.
    // The extra member x is ignored, and Decode does not apply the name rule that Encode uses for
    // .lock and .tmp.
    EXPECT_EQ(atLimits.files.size(), 3u);
}

} // namespace
} // namespace engine
