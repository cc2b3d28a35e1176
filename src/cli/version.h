#pragma once

#include <cstdio>
#include <cstring>

#include "buildconfig.h"

// `--version` anywhere before "--" prints "<program> <version>" and nothing else is done: packagers
// and scripts ask for it whatever else the line holds. True when it was printed.
inline bool printVersionIfAsked(int argc, char** argv, const char* program) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program, BuildConfig::kVersion);
            return true;
        }
    }
    return false;
}
