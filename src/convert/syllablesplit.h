#pragma once

#include <QString>
#include <QStringList>

// How a run of Latin letters is cut when a line is split for per-syllable timing.
enum class LatinSplit {
    PerWord,      // "beautiful" is one piece
    PerSyllable,  // "beau|ti|ful", by the en-US hyphenation patterns
};

// Cuts one line of lyric text into the pieces a singer's syllables fall on:
// every Han ideograph (all extension blocks and the compatibility ideographs) and every Hangul
// syllable is a piece of its own, kana go one per mora (a small ゃ/ュ/ぁ rides on the kana before
// it), a Latin word (or each of its syllables) is one piece. Spaces, punctuation and symbols join
// the piece before them; opening brackets and quotes join the piece after them. Combining marks
// and variation selectors never start a piece. The pieces, joined, give back the text unchanged.
QStringList splitSyllables(const QString& text, LatinSplit latin = LatinSplit::PerWord);

// Cuts one word at its syllables; a word the patterns cannot cut (or no patterns installed)
// comes back whole.
QStringList hyphenateWord(const QString& word);

// Whether the hyphenation patterns were found (hyphen-en-us); without them PerSyllable
// behaves as PerWord.
bool hyphenationAvailable();
