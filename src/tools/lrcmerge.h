#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/chineseconversion.h"
#include "common/textfile.h"
#include "tools/lrctooloutcome.h"

// Merge LRC files into one TXT for printing. Used by FrmMultiLrc and "tonvelle-lrctool merge".
struct LrcMergeOptions {
    bool lineBreak = false;   // every item on its own line (else the items of a group share a line)
    bool keepHeader = false;  // title, singer, album and editor lines
    bool keepPath = false;    // each source's path before it
    bool keepTime = false;    // lyric lines keep a [mm:ss.xx] tag
    QString separator;        // written between files, between empty lines
    ChineseConversion chinese = ChineseConversion::None;  // applied to each file as it is read
};

// A merge run, one file at a time so that a window can repaint and move its progress bar between
// files. The merged text is kept in memory and written once by finish(), so that a run that
// cannot write leaves an existing output file as it was.
class LrcMerge {
  public:
    LrcMerge(const QString& outputPath, const QStringList& sources, const LrcMergeOptions& options,
             TextFile::OutputEncoding encoding);

    // "请选择TXT输出文件保存位置！", "请选择LRC源文件！", or "写入TXT文件时磁盘错误！" when the
    // output cannot be created; empty when the run may start.
    QString check() const;

    bool atEnd() const { return m_next >= m_sources.size(); }
    int done() const { return int(m_next); }
    int count() const { return int(m_sources.size()); }
    int progressPercent() const { return m_sources.isEmpty() ? 0 : int(100 * m_next / m_sources.size()); }

    // Merges the next file. Returns empty, or the message for a file that could not be merged
    // (unreadable, no text, too many tags; a text without a time tag is merged with no lyric lines): "第" k "个文件合并时出错！" CR LF
    // "（文件路径：" path "）", with the reason on a line between them for a file refused unread.
    // The run goes on either way.
    QString mergeNext();

    // Writes the output. Succeeded: n + "个文件全部合并成功" or, when a file failed,
    // "转换完成，但部分文件转换出错"; Failed, nothing written: "所有文件合并时均出错，未写入TXT文件！"
    // when no file could be merged, "写入TXT文件时磁盘错误！" when the write failed.
    LrcToolOutcome finish();

    // The lines merged so far.
    const QStringList& lines() const { return m_lines; }

  private:
    QString m_outputPath;
    QStringList m_sources;
    LrcMergeOptions m_options;
    TextFile::OutputEncoding m_encoding;
    qsizetype m_next = 0;
    int m_failed = 0;
    QStringList m_lines;
};

// The whole run at once, for the command line; fileError receives each file's message.
LrcToolOutcome runLrcMerge(const QString& outputPath, const QStringList& sources,
                           const LrcMergeOptions& options, TextFile::OutputEncoding encoding,
                           const std::function<void(const QString&)>& fileError);
