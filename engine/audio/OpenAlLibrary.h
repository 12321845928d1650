#pragma once

// The OpenAL calls the sound device makes. On the desktop the library is opened the first time
// a device is wanted, so a run that plays silent never loads it, nor the sound servers' client
// libraries it pulls in; the web toolchain's OpenAL is linked directly.

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

// Every call the device makes, by its type and name.
#define PB_OPENAL_CALLS(X)                                                                         \
    X(LPALBUFFERDATA, alBufferData)                                                                \
    X(LPALDELETEBUFFERS, alDeleteBuffers)                                                          \
    X(LPALDELETESOURCES, alDeleteSources)                                                          \
    X(LPALDISTANCEMODEL, alDistanceModel)                                                          \
    X(LPALGENBUFFERS, alGenBuffers)                                                                \
    X(LPALGENSOURCES, alGenSources)                                                                \
    X(LPALGETERROR, alGetError)                                                                    \
    X(LPALGETSOURCEI, alGetSourcei)                                                                \
    X(LPALLISTENER3F, alListener3f)                                                                \
    X(LPALSOURCE3F, alSource3f)                                                                    \
    X(LPALSOURCEPAUSE, alSourcePause)                                                              \
    X(LPALSOURCEPLAY, alSourcePlay)                                                                \
    X(LPALSOURCEQUEUEBUFFERS, alSourceQueueBuffers)                                                \
    X(LPALSOURCESTOP, alSourceStop)                                                                \
    X(LPALSOURCEUNQUEUEBUFFERS, alSourceUnqueueBuffers)                                            \
    X(LPALSOURCEF, alSourcef)                                                                      \
    X(LPALSOURCEI, alSourcei)                                                                      \
    X(LPALCCLOSEDEVICE, alcCloseDevice)                                                            \
    X(LPALCCREATECONTEXT, alcCreateContext)                                                        \
    X(LPALCDESTROYCONTEXT, alcDestroyContext)                                                      \
    X(LPALCGETCURRENTCONTEXT, alcGetCurrentContext)                                                \
    X(LPALCGETPROCADDRESS, alcGetProcAddress)                                                      \
    X(LPALCGETSTRING, alcGetString)                                                                \
    X(LPALCISEXTENSIONPRESENT, alcIsExtensionPresent)                                              \
    X(LPALCMAKECONTEXTCURRENT, alcMakeContextCurrent)                                              \
    X(LPALCOPENDEVICE, alcOpenDevice)

namespace engine {

#ifdef __EMSCRIPTEN__

inline bool LoadOpenAl(std::string&) {
    return true;
}

#else

// Opens the library and looks up every call, once for the process; false with the reason when
// it is not installed or lacks a call (then every call stays unset). Later calls give the first
// answer.
bool LoadOpenAl(std::string& error);

// The calls, under the library's own names: code in namespace engine calls through these
// instead of the library's symbols, so nothing links to it.
#define PB_OPENAL_DECLARE(type, name) extern type name;
PB_OPENAL_CALLS(PB_OPENAL_DECLARE)
#undef PB_OPENAL_DECLARE

#endif

} // namespace engine
