#pragma once

#include <QString>
#include <QStringList>

class SubtitleDocument;
class SourceFile;

// The word-timed formats as the format table's readers and writers, on the converter's document:
// enhanced LRC, verbatim LRC, KuGou's KRC text, QRC, YRC, LYS, TTML, ASS karaoke and WebVTT.
namespace WordFormats {

void readElrc(SubtitleDocument& doc, SourceFile& source);
void writeElrc(SubtitleDocument& doc, const QString& path);
void readVlrc(SubtitleDocument& doc, SourceFile& source);
void writeVlrc(SubtitleDocument& doc, const QString& path);
void readKrcWords(SubtitleDocument& doc, SourceFile& source);
void writeKrcWords(SubtitleDocument& doc, const QString& path);
void readQrc(SubtitleDocument& doc, SourceFile& source);
void writeQrc(SubtitleDocument& doc, const QString& path);
void readYrc(SubtitleDocument& doc, SourceFile& source);
void writeYrc(SubtitleDocument& doc, const QString& path);
void readLys(SubtitleDocument& doc, SourceFile& source);
void writeLys(SubtitleDocument& doc, const QString& path);
void readTtml(SubtitleDocument& doc, SourceFile& source);
void writeTtml(SubtitleDocument& doc, const QString& path);
void readAssKaraoke(SubtitleDocument& doc, SourceFile& source);
void writeAssKaraoke(SubtitleDocument& doc, const QString& path);
void readVtt(SubtitleDocument& doc, SourceFile& source);
void writeVtt(SubtitleDocument& doc, const QString& path);

// Extensions that hold more than one format, read by what the file holds: .lrc plain, enhanced
// or verbatim; .krc the plain KRC of 快乐影音 or KuGou's text (refused when it is KuGou's
// encrypted file); .ssa/.ass with or without karaoke tags.
void readLrcByContent(SubtitleDocument& doc, SourceFile& source);
// Which of the three an .lrc file's lines are, as readLrcByContent tells them apart.
enum class LrcKind { Plain, Enhanced, Verbatim };
LrcKind lrcKind(const QStringList& lines);
void readKrcByContent(SubtitleDocument& doc, SourceFile& source);
void readSsaByContent(SubtitleDocument& doc, SourceFile& source);

// "此文件是酷狗音乐加密的 KRC 歌词……" and the same for QQ Music's QRC.
QString encryptedKrcMessage();
QString encryptedQrcMessage();

// What the user is told once after a conversion wrote a format that cannot hold what the source
// had: word times ("逐字时间未写入：SRT 只保存整句时间"), translations. Empty when nothing was lost.
QStringList lossNotices(const SubtitleDocument& doc, const QString& formatName, bool targetHoldsSyllables,
                        bool targetHoldsTranslations);

// What a conversion into targetType left out, by what that target can hold.
QStringList targetNotices(const SubtitleDocument& doc, int targetType);

}  // namespace WordFormats
