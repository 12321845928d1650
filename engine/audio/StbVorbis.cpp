// The Ogg Vorbis decoder's implementation, kept in a file of its own: it is third-party code,
// built with its own relaxed warnings (see CMakeLists.txt).
#include <stb/stb_vorbis.h>
