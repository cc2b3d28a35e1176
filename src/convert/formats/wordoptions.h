#pragma once

// Choices the word-timed writers offer (kept apart so that the conversion options can hold them
// without the formats' own headers).
namespace WordTiming {

// How the LRC writers place a line's translation: on a line of its own with the same time tag;
// on a line of its own stamped one unit before the next line (what ESLyric shows under the
// line); or after the text on the same line, behind a separator the user chose.
enum class TranslationLayout { SameTag, BeforeNext, Joined };
// The karaoke tag the ASS karaoke writer times each piece with.
enum class KaraokeTag { K, KF, KO };

}  // namespace WordTiming
