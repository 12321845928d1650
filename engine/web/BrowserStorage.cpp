#include "engine/web/BrowserStorage.h"

#include "engine/log/Log.h"
#include "engine/web/FolderMirror.h"

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

// Each call leaves its text (the value read, or why it failed) in Module.pbStorageOut, for
// pb_storage_take to copy out: JS cannot allocate in our heap without malloc exported.
// localStorage can be missing (node) or throw on any access (storage switched off).
// clang-format would read the JS as C++ and split its operators.
// clang-format off

// 1: found, 0: missing, -1: failed.
EM_JS(int, pb_storage_get, (const char* key), {
    Module.pbStorageOut = "";
    try {
        if (typeof localStorage == "undefined" || localStorage == null)
            throw new Error("this page has no localStorage");
        var value = localStorage.getItem(UTF8ToString(key));
        if (value == null)
            return 0;
        Module.pbStorageOut = value;
        return 1;
    } catch (e) {
        Module.pbStorageOut = (e && e.name ? e.name + ": " : "") + String(e && e.message || e);
        return -1;
    }
});

// 1: stored, -1: failed.
EM_JS(int, pb_storage_set, (const char* key, const char* value, int length), {
    Module.pbStorageOut = "";
    try {
        if (typeof localStorage == "undefined" || localStorage == null)
            throw new Error("this page has no localStorage");
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
        return 1;
    } catch (e) {
        Module.pbStorageOut = (e && e.name ? e.name + ": " : "") + String(e && e.message || e);
        return -1;
    }
});

EM_JS(int, pb_storage_remove, (const char* key), {
    Module.pbStorageOut = "";
    try {
        if (typeof localStorage == "undefined" || localStorage == null)
            throw new Error("this page has no localStorage");
        localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        Module.pbStorageOut = (e && e.name ? e.name + ": " : "") + String(e && e.message || e);
        return -1;
    }
});

EM_JS(int, pb_storage_out_bytes, (void), { return lengthBytesUTF8(Module.pbStorageOut || ""); });

EM_JS(void, pb_storage_take, (char* buffer, int size), {
    stringToUTF8(Module.pbStorageOut || "", buffer, size);
    Module.pbStorageOut = "";
});

// clang-format on

namespace engine {

namespace {

std::string TakeOut() {
    const int bytes = pb_storage_out_bytes();
    std::string text(static_cast<std::size_t>(bytes) + 1, '\0');
    pb_storage_take(text.data(), bytes + 1);
    text.resize(static_cast<std::size_t>(bytes));
    return text;
}

std::string TakeError() {
    std::string text = TakeOut();
    // The browsers' messages end in a full stop; ours go on after them.
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

class LocalStorage final : public TextStorage {
public:
    GetStatus Get(const std::string& key, std::string& value, std::string& error) override {
        switch (pb_storage_get(key.c_str())) {
        case 1:
            value = TakeOut();
            return GetStatus::Found;
        case 0:
            return GetStatus::Missing;
        default:
            error = TakeError();
            return GetStatus::Failed;
        }
    }

    bool Set(const std::string& key, const std::string& value, std::string& error) override {
        if (value.size() > 0x7fffffffu) {
            error = "the value is too large";
            return false;
        }
        if (pb_storage_set(key.c_str(), value.c_str(), static_cast<int>(value.size())) == 1)
            return true;
        error = TakeError();
        return false;
    }

    bool Remove(const std::string& key, std::string& error) override {
        if (pb_storage_remove(key.c_str()) == 1)
            return true;
        error = TakeError();
        return false;
    }
};

struct State {
    LocalStorage storage;
    std::unique_ptr<FolderMirror> mirror;
};

State& GetState() {
    static State state;
    return state;
}

} // namespace

void BrowserStorage::Restore(const std::filesystem::path& folder) {
    try {
        State& state = GetState();
        state.mirror.reset(); // detaches the previous one
        state.mirror = std::make_unique<FolderMirror>(state.storage, folder);
        state.mirror->Restore();
        state.mirror->Attach();
    } catch (...) {
        // Only running out of memory gets here; the game runs on without lasting storage.
        Log::Exception(std::current_exception());
    }
}

bool BrowserStorage::InStorage() {
    const State& state = GetState();
    return state.mirror && state.mirror->InStorage();
}

} // namespace engine
