#pragma once

#include <QString>

#include "common/textfile.h"

// The user's preferences that other windows read, current at the moment they are read.
class Preferences {
  public:
    virtual ~Preferences() = default;
    // Outputs are proposed in ownOutputFolder() instead of beside the input.
    virtual bool ownOutputFolderOn() = 0;
    // A folder path used unchanged as a prefix (the folder picker ends it with a separator).
    virtual QString ownOutputFolder() = 0;
    // After a successful conversion the output path goes to the clipboard.
    virtual bool copyToClipboard() = 0;
    // The background-music file; "" for none.
    virtual QString backgroundMusic() = 0;
    // The encoding every lyric and subtitle writer uses.
    virtual TextFile::OutputEncoding outputEncoding() = 0;
    // Milliseconds taken off every timing mark for the user's key latency (-300 ... 300).
    virtual int keyLatencyMs() = 0;
};
