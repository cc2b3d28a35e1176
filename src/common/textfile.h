#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstring>
#include <memory>

// Every lyric, subtitle and internal text file is read and written here.
//
// Reading: bytes -> encoding detection -> QString -> lines ending at CR LF, CR or a lone LF
// (files from Windows, old Macs and Linux all read the same). Only regular files of a sane size
// are read; anything else is refused before a byte is read, so a FIFO cannot block and an
// endless device cannot fill the memory.
// Writing: every line followed by CR LF, encoded, saved atomically so that a failed
// write leaves whatever file was there before untouched.
namespace TextFile {

// The largest source read: real lyric and subtitle files are a few MB at most.
inline constexpr qint64 kMaxSourceBytes = 64 * 1024 * 1024;

enum class ReadFailure {
    None,
    CannotOpen,  // missing, no permission, or an error while reading
    NotRegular,  // a directory, device, FIFO or socket
    TooLarge,    // more than kMaxSourceBytes
};

// What the user is told about a refused source: a message for NotRegular and TooLarge, empty
// otherwise (callers have their own words for a file that cannot be opened).
QString refusalMessage(ReadFailure failure);

// The size and kind test every reader of a user's file goes through, without opening the file
// (symlinks are followed). None when the path may be read.
ReadFailure checkSource(const QString& path);

struct SourceBytes {
    ReadFailure failure = ReadFailure::None;
    QString error;  // for logs
    QByteArray bytes;
};

// The bytes of a user's file, after the test above; never more than kMaxSourceBytes.
SourceBytes readSource(const QString& path);

enum class OutputEncoding { GB18030, Utf8, Utf8Bom };
// What a file is written in until the user chooses otherwise: UTF-8, the code set of this
// platform, which ffmpeg and every Linux player read without being told. GB18030 stays a choice
// for old Windows players, and UTF-8 with a byte order mark for those that guess without one.
inline constexpr OutputEncoding kDefaultOutputEncoding = OutputEncoding::Utf8;

struct Decoded {
    QString text;
    // "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "GB18030", "GBK", "Big5", "CP949",
    // "Shift-JIS", "Windows-1250", "Windows-1251" or "Windows-1252"
    QByteArray encoding;
    bool hadBom = false;
    bool lossy = false;  // nothing decoded cleanly: GB18030 with replacement characters
};

// BOM (UTF-8, UTF-32, UTF-16) -> plain ASCII -> the detection of encodingdetection.h (UTF-16
// without a mark, UTF-8, the Chinese readings, then CP949, Shift-JIS, Windows-1250/1251/1252).
Decoded decode(const QByteArray& bytes);

// The user's choice of a source's encoding, overriding detection.
enum class SourceEncoding {
    Auto,
    GB18030,
    Big5,
    Utf8,
    Utf16,
    ShiftJis,
    Cp949,
    Windows1250,
    Windows1251,
    Windows1252
};

// Auto detects as above; a chosen encoding decodes with it whatever the bytes look like (lossy
// when they do not fit). A matching BOM is dropped; UTF-16 without one takes the byte order its
// zero bytes show.
Decoded decode(const QByteArray& bytes, SourceEncoding encoding);

// "auto", "gb18030" (also "gbk", "gb2312"), "big5", "utf-8", "utf-16", "shift-jis" (also "sjis",
// "cp932"), "cp949" (also "euc-kr"), "windows-1250" .. "windows-1252" (also "cp1250" ..) in any
// case, the UTF ones also without the dash; false when unknown.
bool parseSourceEncodingName(const QString& name, SourceEncoding* out);
// The choice as the windows list it: "自动", "GB18030", "Big5", "UTF-8", "UTF-16", "CP932"
// (Shift-JIS), "CP949", "CP1250", "CP1251", "CP1252".
QString sourceEncodingLabel(SourceEncoding encoding);
// Every choice, in the order the windows list them.
QList<SourceEncoding> sourceEncodings();
// What a window shows beside the source path: "编码：GB18030（自动）" for a detected encoding,
// "编码：Big5" for a chosen one.
QString encodingCaption(const QByteArray& encoding, SourceEncoding chosen);

// Splits at CR LF, at a lone CR and at a lone LF. A final terminator does not start another line.
QStringList splitLines(const QString& text);

struct ReadResult {
    bool ok = false;
    ReadFailure failure = ReadFailure::None;
    QString error;  // why the file could not be read (for logs; callers show their own message)
    QStringList lines;
    QByteArray encoding;  // the encoding used, as Decoded names it
    bool lossy = false;
};

ReadResult read(const QString& path, SourceEncoding encoding = SourceEncoding::Auto);

// Encodes a whole file's text (UTF-8 with BOM starts with the mark); unencodable receives how many characters
// could not be represented.
QByteArray encode(const QString& text, OutputEncoding encoding, qsizetype* unencodable = nullptr);

struct WriteResult {
    bool ok = false;
    QString error;
    qsizetype unencodable = 0;
};

// A file's bytes built from text given piece by piece and encoded as it comes, so that a big
// file is never held as text and as bytes at once. Pieces are whole strings: a surrogate pair
// is never split between two of them.
class EncodedText {
  public:
    explicit EncodedText(OutputEncoding encoding, qsizetype expectedChars = 0);
    // Inline: writers call this for every few characters.
    void append(QStringView piece) {
        // An empty view may have no data at all (a null string, {}): memcpy must not see it.
        if (piece.isEmpty()) return;
        if (m_pendingSize + piece.size() > kPendingChars) return appendAfterEncoding(piece);
        std::memcpy(m_pending.get() + m_pendingSize, piece.utf16(), size_t(piece.size()) * sizeof(char16_t));
        m_pendingSize += piece.size();
    }
    void appendLine(QStringView line) {  // the line and CR LF
        append(line);
        append(u"\r\n");
    }
    // The bytes of everything appended; the count of characters written as "?" goes to
    // unencodable.
    QByteArray finish(qsizetype* unencodable = nullptr);

  private:
    // Text waits in a buffer of this many characters, small enough to stay in the cache.
    static constexpr qsizetype kPendingChars = 16 * 1024;

    void appendAfterEncoding(QStringView piece);
    void encodePending();

    OutputEncoding m_encoding;
    std::unique_ptr<char16_t[]> m_pending;
    qsizetype m_pendingSize = 0;
    QByteArray m_bytes;
    qsizetype m_unencodable = 0;
};

// Writes each line followed by CR LF. A regular file (or a missing one) is replaced only once
// everything is on disk. An existing character device or FIFO (/dev/null, a terminal, a named
// pipe with a reader) is written in place and stays what it is; any other kind of target, a
// block device above all, is refused.
WriteResult write(const QString& path, const QStringList& lines, OutputEncoding encoding);
// The same for text encoded piece by piece.
WriteResult writeEncoded(const QString& path, EncodedText& text);
// Writes bytes as they are, with the same all-or-nothing guarantee.
WriteResult writeBytes(const QString& path, const QByteArray& bytes);

// What the user is told after a write that replaced characters: "注意：有 N 个字符无法用所选编码保存，
// 已写为“?”。"
QString unencodableNotice(qsizetype count);

// "GB18030", "UTF-8" or "UTF-8-BOM", as user.ini stores the choice.
QByteArray encodingName(OutputEncoding encoding);
// "gb18030" / "utf-8" / "utf-8-bom" (any case, also "gbk", "utf8", "utf8-bom") -> encoding; false
// when unknown.
bool parseEncodingName(const QString& name, OutputEncoding* out);

}  // namespace TextFile
