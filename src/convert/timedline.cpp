#include "convert/timedline.h"

#include <algorithm>

TimeCode TimeCode::fromTotalMs(qint64 totalMs) {
    // Truncating division keeps every field on the total's side of zero, as negated source
    // times are held (-1.5 s is 0 min, -1 s, -500 ms).
    return {int(totalMs / 60000), int(totalMs / 1000 % 60), int(totalMs % 1000)};
}

bool syllablesMatchText(const TimedLine& line) {
    if (line.syllables.isEmpty()) return true;
    qsizetype at = 0;
    for (const Syllable& s : line.syllables) {
        if (QStringView(line.text).mid(at, s.text.size()) != s.text) return false;
        at += s.text.size();
    }
    return at == line.text.size();
}

void normaliseSyllables(TimedLine& line) {
    if (line.syllables.isEmpty()) return;
    if (!syllablesMatchText(line)) {
        line.syllables.clear();
        return;
    }
    const qint64 lineStart = line.start.totalMs();
    const qint64 lineEnd = std::max(lineStart, line.end.totalMs());
    qint64 previousEnd = lineStart;
    for (Syllable& s : line.syllables) {
        const qint64 start = std::clamp(s.startMs, previousEnd, lineEnd);
        const qint64 end = std::clamp(s.startMs + std::max<qint64>(0, s.durationMs), start, lineEnd);
        s.startMs = start;
        s.durationMs = end - start;
        previousEnd = end;
    }
}

void carrySyllables(TimedLine& line, qint64 oldStartMs) {
    shiftSyllables(line, line.start.totalMs() - oldStartMs);
}

void shiftSyllables(TimedLine& line, qint64 deltaMs) {
    if (line.syllables.isEmpty()) return;
    for (Syllable& s : line.syllables)
        s.startMs += deltaMs;
    normaliseSyllables(line);
}

QList<qint64> equalShareDurations(qint64 lengthMs, int pieces) {
    QList<qint64> shares;
    if (pieces < 1) return shares;
    const qint64 each = lengthMs / pieces;
    shares.fill(each, pieces);
    // The remainder goes to the last piece, so the shares add up to the length exactly.
    shares.last() = lengthMs - (pieces - 1) * each;
    return shares;
}
