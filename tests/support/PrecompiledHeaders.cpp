// Compiles the tests' precompiled headers (see tests/CMakeLists.txt); nothing else.
