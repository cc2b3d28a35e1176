#pragma once

#include <QString>
#include <QStringList>

// user.ini: one INI file in the program folder that keeps the user's choices between runs.
//
// The rules follow the Windows profile functions the file format comes from, so that a user.ini
// copied from a Windows installation reads the same: section and key names match without regard
// to case (and to surrounding blanks), a value is the rest of its line after "=", trimmed, and a
// value longer than 255 bytes (counted in the GBK-compatible code page) comes back cut to them.
// The file is written as UTF-8 with CR LF; a GBK file still reads. Unknown sections, keys and
// comments are kept as they are. Nothing is cached: every call reads the file again.
class SettingsStore {
  public:
    // iniPath: the full path of user.ini (ProgramFolder::filePath("user.ini")).
    explicit SettingsStore(QString iniPath);

    const QString& path() const { return m_path; }

    // The value, or "" when the key is blank, or the file, section or key is missing.
    QString readIni(const QString& section, const QString& key) const;
    // false when section, key or value is blank (nothing is written then) or the file cannot be
    // written; a failed write leaves the old file untouched.
    bool writeIni(const QString& section, const QString& key, const QString& value);

    // The value read as its leading decimal number ("2.5s" -> 2.5; no number: 0).
    double readNumber(const QString& section, const QString& key) const;
    // The leading number rounded half-even to an integer, as on/off flags are read.
    int readFlag(const QString& section, const QString& key) const;

  private:
    QString m_path;
};

// Every section and key the program keeps, in one place. Windows read and write their keys only
// through these names. Flags are stored as "1" (on) and "2" (off).
namespace SettingsKeys {

struct Key {
    const char* section;
    const char* key;
};

inline constexpr Key ConvertLastline{"Convert", "Lastline"};      // seconds; 0 keeps "5"
inline constexpr Key ConvertFrame{"Convert", "Frame"};            // fps; 0 keeps "25"
inline constexpr Key ConvertKeepHeader{"Convert", "KeepHeader"};  // anything but 2: ticked
inline constexpr Key ConvertKeepOffset{"Convert", "KeepOffset"};  // anything but 2: ticked
inline constexpr Key OutputOpt{"OutPut", "Opt"};                  // 2: own folder, else beside input
inline constexpr Key OutputPath{"Output", "Path"};                // own output folder; never blank
// "UTF-8" (the default), "UTF-8-BOM" or "GB18030":
inline constexpr Key OutputEncoding{"Output", "Encoding"};
inline constexpr Key ClipOutOpt{"ClipOut", "Opt"};                // 2: no clipboard copy, else copy
inline constexpr Key MusicFile{"Music", "File"};                  // path, or "None"
inline constexpr Key SmiFontName{"SMIOptions", "FontName"};       // empty: "宋体"
inline constexpr Key SmiFontSize{"SMIOptions", "FontSize"};       // 0: 16
inline constexpr Key SmiFontBold{"SMIOptions", "FontBold"};       // "0" / "1"
inline constexpr Key SmiFontItalic{"SMIOptions", "FontItalic"};   // "0" / "1"
inline constexpr Key SmiColor1{"SMIOptions", "Color1"};           // "#RRGGBB"; default "#FFFFFF"
inline constexpr Key SmiColor2{"SMIOptions", "Color2"};           // default "#6888E0"
inline constexpr Key SmiColor3{"SMIOptions", "Color3"};           // default "#000000"
inline constexpr Key LrcDivideHour{"LRC_Divide", "Hour"};         // empty: "0"
inline constexpr Key LrcDivideMinute{"LRC_Divide", "Minute"};     // empty: "30"
inline constexpr Key LrcDivideSecond{"LRC_Divide", "Second"};     // empty: "0"
inline constexpr Key Lrc1to2Length{"LRC_1to2", "Length"};         // 0: "15"
inline constexpr Key Lrc2to1Even{"LRC_2to1", "Even"};             // only 1 ticks it
inline constexpr Key MultiLrcLineBreak{"MultiLRC", "LineBreak"};  // only 1 ticks it
inline constexpr Key MultiLrcKeepHeader{"MultiLRC", "KeepHeader"};
inline constexpr Key MultiLrcKeepPath{"MultiLRC", "KeepPath"};
inline constexpr Key MultiLrcKeepLabel{"MultiLRC", "KeepLabel"};
// The folder a file dialog last took a file of that kind from; dialogs start there when their
// box holds no path.
inline constexpr Key FolderLyrics{"Folders", "Lyrics"};  // lyric and subtitle files
inline constexpr Key FolderMedia{"Folders", "Media"};    // songs and videos
inline constexpr Key FolderOutput{"Folders", "Output"};  // folders chosen for output
// SRT listen-and-make progress files:
inline constexpr Key FolderProgress{"Folders", "Progress"};
// The key-latency compensation subtracted from every timing mark: whole milliseconds,
// -300 ... 300; missing or not a number: 0.
inline constexpr Key TimingKeyLatency{"Timing", "KeyLatency"};

inline constexpr const char* kMusicNone = "None";
inline constexpr const char* kFlagOn = "1";
inline constexpr const char* kFlagOff = "2";

}  // namespace SettingsKeys

// Convenience overloads taking a table entry.
QString readIni(const SettingsStore& store, SettingsKeys::Key key);
bool writeIni(SettingsStore& store, SettingsKeys::Key key, const QString& value);
double readNumber(const SettingsStore& store, SettingsKeys::Key key);
int readFlag(const SettingsStore& store, SettingsKeys::Key key);
