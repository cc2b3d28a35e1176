/*
 * Collects a conversion's messages and clears per-read results between runs.
 */
#include "convert/conversionoptions.h"

void ConversionReport::add(const QString& message) {
    errorMessage = message;
    messages.append(message);
}

// errorMessage is kept too, so its text may predate the current read.
void ConversionReport::resetForRead() {
    readFailed = false;
    writeFailed = false;
    failedSourceLine = 0;
    failureReason.clear();
    unencodableChars = 0;
    movedToZero = 0;
    droppedBeforeZero = 0;
    sourceEncodingUsed.clear();
    notices.clear();
}
