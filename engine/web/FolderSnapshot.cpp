/*
 * Turns the regular files of a folder into one JSON text and back, within the bounds of
 * SnapshotLimits. Encode walks the folder, filters and cuts what it finds, and hands the sorted
 * list to Join. EncodeFiles takes a ready list, refuses all of it at the first bad entry, and ends
 * in the same Join, which checks the total size. Decode goes the other way and returns either the
 * whole list or none of it. TrimLineFiles is the one function here that changes the folder, by the
 * same line-file and skip rules as Encode.
 */
#include "engine/web/FolderSnapshot.h"

#include "engine/store/DurableFile.h"
#include "engine/store/JsonLimits.h"
#include "engine/store/StoreFormat.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test has to come first: the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Names from a decoded value are joined to a folder path by the caller, so a separator or ".."
// would lead out of that folder. The explicit length 3 makes the NUL part of the searched set;
// without it the literal would end after the backslash.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The names and texts are valid UTF-8 (checked by the callers), so the dump cannot throw.
// Ordered, so the value reads "format" first, as written in the header.
FolderSnapshot::Encoded Join(const std::vector<SnapshotFile>& files, const SnapshotLimits& limits) {
    FolderSnapshot::Encoded result;
    nlohmann::ordered_json contents = nlohmann::ordered_json::object();
    for (const SnapshotFile& file : files)
        contents[file.name] = file.text;
    nlohmann::ordered_json value;
    value["format"] = FolderSnapshot::kFormat;
    value["files"] = std::move(contents);
    // Measured after the dump because escaping adds bytes: a text of a, newline, b is 3 bytes but
    // takes 6 in the value, with its quotes and the two-character newline escape.
    result.text = value.dump();
    if (result.text.size() > limits.maxTotalBytes) {
        result.error = "the value would be " + std::to_string(result.text.size()) +
                       " bytes, over the limit of " + std::to_string(limits.maxTotalBytes);
        result.text.clear();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

bool FolderSnapshot::IsDamaged(std::string_view name) {
    // The key-value store names them <file>.damaged, then <file>.damaged.2, .3, ...
    const std::size_t at = name.rfind(".damaged");
    if (at == std::string_view::npos)
        return false;
    // 8 is the length of ".damaged". What follows must be nothing or a dot and digits:
    // "a.json.damaged" and "a.json.damaged.2" match, while "a.damaged." and "a.damaged.json" do
    // not.
    std::string_view rest = name.substr(at + 8);
    if (rest.empty())
        return true;
    return rest.size() > 1 && rest[0] == '.' &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool FolderSnapshot::IsSkipped(std::string_view name) {
    return EndsWith(name, ".lock") || EndsWith(name, ".tmp") || IsDamaged(name);
}

bool FolderSnapshot::IsLineFile(std::string_view name) {
    return EndsWith(name, ".ndjson") || EndsWith(name, ".txt");
}

std::string_view FolderSnapshot::LastLines(std::string_view text, std::size_t cap) {
    return LineFile::LastLines(text, cap);
}

FolderSnapshot::Encoded FolderSnapshot::Encode(const std::filesystem::path& folder,
                                               const SnapshotLimits& limits) {
    Encoded result;
    std::vector<SnapshotFile> files;
    std::vector<std::string> warnings;
    std::error_code ec;
    // exists gives false both for a missing folder and for a failed look; only ec tells them
    // apart. The first is an empty snapshot, the second an error, so that a passing failure does
    // not produce an empty value.
    if (!std::filesystem::exists(folder, ec)) {
        if (ec) {
            result.error = "cannot look at " + folder.string() + ": " + ec.message();
            return result;
        }
        return EncodeFiles({}, limits);
    }
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        // Kept apart from ec, so trouble with one file's status does not end the walk over the
        // others.
        std::error_code statusError;
        // is_regular_file follows links, so a link to a file passes it and needs the second test.
        if (IsSkipped(name) || !entry.is_regular_file(statusError) || entry.is_symlink(statusError))
            continue;
        if (!StoreFormat::IsValidUtf8(name)) {
            warnings.push_back("left out a file whose name is not UTF-8");
            continue;
        }
        const bool lineFile = IsLineFile(name);
        const std::uintmax_t size = entry.file_size(statusError);
        // Spares reading a file that would be left out anyway. Line files pass, as they are cut
        // below, and so does a file whose size cannot be told; its text is measured after the
        // read.
        if (!lineFile && !statusError && size > limits.maxFileBytes) {
            warnings.push_back("left out " + name + ": over " +
                               std::to_string(limits.maxFileBytes) + " bytes (" +
                               std::to_string(size) + ")");
            continue;
        }
        DurableFile::ReadResult read = DurableFile::Read(entry.path());
        if (read.status == DurableFile::ReadStatus::Missing)
            continue; // removed meanwhile
        if (read.status == DurableFile::ReadStatus::Failed) {
            result.error = "cannot read " + name + " now: " + read.error;
            return result;
        }
        if (read.status == DurableFile::ReadStatus::Invalid) {
            warnings.push_back("left out " + name + ": " + read.error);
            continue;
        }
        std::string text = std::move(read.text);
        // Cut to the smaller of the two caps, so a line file is shortened where another file would
        // be left out for its size. The UTF-8 check below then sees only the lines that are kept.
        if (lineFile)
            text = std::string(LastLines(text, std::min(limits.lineFileCap, limits.maxFileBytes)));
        else if (text.size() > limits.maxFileBytes) {
            warnings.push_back("left out " + name + ": over " +
                               std::to_string(limits.maxFileBytes) + " bytes");
            continue;
        }
        if (!StoreFormat::IsValidUtf8(text)) {
            warnings.push_back("left out " + name + ": its text is not UTF-8");
            continue;
        }
        files.push_back({name, std::move(text)});
    }
    // The loop also ends when listing fails part way, and the files gathered so far would then
    // pass for the whole folder.
    if (ec) {
        result.error = "cannot list " + folder.string() + ": " + ec.message();
        return result;
    }
    // Directory order is unspecified. Sorting gives an unchanged folder the same text each time,
    // which FolderMirror::Persist compares to skip a write. It also settles who goes when there
    // are too many: of 66 files with a limit of 64, the last two by name are left out.
    std::sort(files.begin(), files.end(),
              [](const SnapshotFile& a, const SnapshotFile& b) { return a.name < b.name; });
    if (files.size() > limits.maxFiles) {
        for (std::size_t i = limits.maxFiles; i < files.size(); ++i)
            warnings.push_back("left out " + files[i].name + ": over " +
                               std::to_string(limits.maxFiles) + " files");
        files.resize(limits.maxFiles);
    }
    // Every name and text is checked above.
    result = Join(files, limits);
    // Set after Join, whose result replaces the whole struct. They are passed on even when Join
    // refuses the total size.
    result.warnings = std::move(warnings);
    return result;
}

// Stricter than Encode: a bad name, an oversized text or text that is not UTF-8 fails the call
// instead of being left out with a warning, so ok means that each file given was taken.
FolderSnapshot::Encoded FolderSnapshot::EncodeFiles(const std::vector<SnapshotFile>& files,
                                                    const SnapshotLimits& limits) {
    Encoded result;
    if (files.size() > limits.maxFiles) {
        result.error = "over " + std::to_string(limits.maxFiles) + " files";
        return result;
    }
    for (const SnapshotFile& file : files) {
        if (!IsPlainFileName(file.name) || !StoreFormat::IsValidUtf8(file.name)) {
            result.error = Quoted(file.name) + " is not a plain file name";
            return result;
        }
        if (file.text.size() > limits.maxFileBytes) {
            result.error = file.name + " is over " + std::to_string(limits.maxFileBytes) + " bytes";
            return result;
        }
        if (!StoreFormat::IsValidUtf8(file.text)) {
            result.error = "the text of " + file.name + " is not UTF-8";
            return result;
        }
    }
    return Join(files, limits);
}

FolderSnapshot::Decoded FolderSnapshot::Decode(std::string_view text,
                                               const SnapshotLimits& limits) {
    Decoded result;
    // Drops the files collected so far, so a refusal at the third entry does not hand back the
    // first two.
    auto refuse = [&result](std::string why) {
        result.files.clear();
        result.error = std::move(why);
        return result;
    };
    // {"format":1,"files":{...}} is two levels deep and has one separator per file.
    JsonLimits jsonLimits;
    // Size, depth and number of values are bounded before the parser builds anything from the
    // text. The value count is only a rough bound here; the exact number of files is checked once
    // the object is parsed.
    jsonLimits.maxBytes = limits.maxTotalBytes;
    jsonLimits.maxDepth = 8;
    jsonLimits.maxValues = limits.maxFiles + 16;
    if (std::string over = CheckJsonLimits(text, jsonLimits); !over.empty())
        return refuse(over);

    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return refuse(std::string("not valid JSON: ") + e.what());
    }
    if (!value.is_object())
        return refuse("not a JSON object");
    auto format = value.find("format");
    if (format == value.end())
        return refuse("it has no \"format\"");
    // The type test comes first because get would convert: 1.0 is a number but not an integer, and
    // is refused.
    if (!format->is_number_integer() || format->get<std::int64_t>() != kFormat)
        return refuse("unknown format " + format->dump());
    auto entries = value.find("files");
    if (entries == value.end() || !entries->is_object())
        return refuse("it has no \"files\" object");
    if (entries->size() > limits.maxFiles)
        return refuse("over " + std::to_string(limits.maxFiles) + " files");
    for (auto& [name, entry] : entries->items()) {
        if (!IsPlainFileName(name))
            return refuse(Quoted(name) + " is not a plain file name");
        if (!entry.is_string())
            return refuse("the entry " + Quoted(name) + " is not a string");
        // A reference into the parsed value, so the text can be moved out instead of copied. The
        // value is not used again after the loop.
        std::string& fileText = entry.get_ref<std::string&>();
        if (fileText.size() > limits.maxFileBytes)
            return refuse(Quoted(name) + " is over " + std::to_string(limits.maxFileBytes) +
                          " bytes");
        result.files.push_back({name, std::move(fileText)});
    }
    result.ok = true;
    return result;
}

// Rewrites only line files larger than cap, and goes on to the next file when one cannot be cut,
// adding a line to the returned list. A file that vanished meanwhile is not a problem and is
// passed over.
std::vector<std::string> FolderSnapshot::TrimLineFiles(const std::filesystem::path& folder,
                                                       std::size_t cap) {
    std::vector<std::string> problems;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        const std::string name = file.filename().string();
        std::error_code statusError;
        // When file_size fails it returns the largest value, which is not within cap, so the
        // statusError test after it is what skips the file.
        if (!IsLineFile(name) || IsSkipped(name) || !it->is_regular_file(statusError) ||
            it->is_symlink(statusError) || it->file_size(statusError) <= cap || statusError)
            continue;
        DurableFile::ReadResult read = DurableFile::Read(file);
        if (read.status != DurableFile::ReadStatus::Ok) {
            if (read.status != DurableFile::ReadStatus::Missing)
                problems.push_back("cannot cut " + name + ": " + read.error);
            continue;
        }
        // The copy of "run.txt" is "run.txt.tmp", an ending IsSkipped knows, so one left behind
        // does not enter a snapshot.
        std::filesystem::path temp = file;
        temp += ".tmp";
        std::string error;
        // The rename runs only if the write succeeded, so until then the file keeps its full text.
        // LastLines returns a view into read.text, which has to stay unchanged until the write is
        // done.
        if (!DurableFile::Write(temp, LastLines(read.text, cap), error) ||
            !DurableFile::Rename(temp, file, error)) {
            std::string ignored;
            DurableFile::Remove(temp, ignored);
            problems.push_back("cannot cut " + name + ": " + error);
        }
    }
    if (ec)
        problems.push_back("cannot list " + folder.string() + ": " + ec.message());
    return problems;
}

} // namespace engine
