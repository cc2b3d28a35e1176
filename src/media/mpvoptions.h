#pragma once

#include <QString>

// Options that differ between the program and its tests.
struct MpvOptions {
    // mpv's "ao" option; empty leaves mpv's own choice (with a silent fallback when no audio
    // device works). Tests pass "null" so they never depend on a sound server.
    QString audioOutput;
    // Longest time setUrl waits for mpv to open a file before giving up.
    int loadTimeoutMs = 10000;
};
