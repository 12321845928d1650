#include "engine/audio/OpenAlLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace engine {

#define PB_OPENAL_DEFINE(type, name) type name = nullptr;
PB_OPENAL_CALLS(PB_OPENAL_DEFINE)
#undef PB_OPENAL_DEFINE

namespace {

// The runtime library's name; the unversioned one is what a development install adds.
constexpr const char* kLibraryNames[] = {"libopenal.so.1", "libopenal.so"};

// dlsym hands out an object pointer; copying its bits is the portable way to a function
// pointer.
template <class Fn> bool Find(void* library, const char* name, Fn& out) {
    void* address = dlsym(library, name);
    if (!address)
        return false;
    static_assert(sizeof(out) == sizeof(address));
    std::memcpy(&out, &address, sizeof(out));
    return true;
}

std::string Open() {
    void* library = nullptr;
    std::string why;
    for (const char* name : kLibraryNames) {
        // Local: its symbols stay out of everyone else's way. Never closed: the library keeps
        // threads and exit handlers of its own.
        library = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
        if (library)
            break;
        if (why.empty())
            if (const char* message = dlerror())
                why = message;
    }
    if (!library)
        return "cannot load " + std::string(kLibraryNames[0]) + (why.empty() ? "" : ": " + why);
    std::string missing;
#define PB_OPENAL_FIND(type, name)                                                                 \
    if (missing.empty() && !Find(library, #name, name))                                            \
        missing = #name;
    PB_OPENAL_CALLS(PB_OPENAL_FIND)
#undef PB_OPENAL_FIND
    if (missing.empty())
        return {};
#define PB_OPENAL_RESET(type, name) name = nullptr;
    PB_OPENAL_CALLS(PB_OPENAL_RESET)
#undef PB_OPENAL_RESET
    dlclose(library);
    return "the OpenAL library has no " + missing;
}

} // namespace

bool LoadOpenAl(std::string& error) {
    static const std::string failure = Open();
    error = failure;
    return failure.empty();
}

} // namespace engine
