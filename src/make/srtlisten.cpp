#include "make/srtlisten.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "common/numbers.h"
#include "make/linelist.h"
#include "make/makefiles.h"
#include "make/makejournal.h"
#include "make/maketime.h"
#include "make/srttiming.h"
#include "timing/journalsink.h"

// Without a whole block the result is a default span. Otherwise the time line is the one after the
// block's number: "00:00:01,000 --> 01:02:05,250" gives 1.0 and 3725.25. A side that does not
// match its pattern counts as 0.
ListenSpan lastBlockSpan(const QStringList& blocks) {
    qsizetype last = -1;
    srtBlockCount(blocks, nullptr, &last);
    if (last < 0) return {};
    // "00:00:01,000 --> 01:02:05,250": the end after the arrow, the start before it.
    static const QRegularExpression end(QStringLiteral("-->\\s*(\\d+):(\\d\\d):(\\d\\d),(\\d\\d\\d)\\s*$"));
    static const QRegularExpression start(QStringLiteral("^\\s*(\\d+):(\\d\\d):(\\d\\d),(\\d\\d\\d)\\s*-->"));
    const auto seconds = [&blocks, last](const QRegularExpression& re) {
        const QRegularExpressionMatch m = re.match(blocks[last + 1]);
        if (!m.hasMatch()) return 0.0;
        return m.captured(1).toLongLong() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt() +
               m.captured(4).toInt() / 1000.0;
    };
    return {seconds(start), seconds(end)};
}

double lastBlockEnd(const QStringList& blocks) {
    return lastBlockSpan(blocks).end;
}

void SrtListenSession::resumeAt(qint64 blockNumber, double position) {
    m_now.number = std::max<qint64>(0, blockNumber);
    m_now.span.start = std::max(0.0, position);
}

QString SrtListenSession::markEnd(double position, double duration) {
    if (position == 0) {
        m_now.span.end = std::max(0.0, duration);
        return formatSeconds(m_now.span.end);
    }
    m_now.span.end = std::max(0.0, position);
    return {};
}

QStringList SrtListenSession::finishBlock(const QString& text) {
    ++m_now.number;
    return srtBlock(m_now.number, SrtStamp::fromSeconds(m_now.span.start),
                    SrtStamp::fromSeconds(m_now.span.end), text);
}

double SrtListenSession::nudgeStart(double delta) {
    m_now.span.start = std::max(0.0, m_now.span.start + delta);
    return m_now.span.start;
}

double SrtListenSession::nudgeEnd(double delta) {
    m_now.span.end = std::max(0.0, m_now.span.end + delta);
    return twoSecondsBack(m_now.span.end);
}

void SrtListenSession::resume(const QStringList& blocks, qint64 blockNumber, double position) {
    m_blocks = blocks;
    resumeAt(blockNumber, position);
    m_now.startBox = formatSeconds(m_now.span.start);
    m_now.endBox = zeroBox();
    m_now.endMarked = false;
    // Around a resumed block: taken back, its number is given again and its span is marked again
    // from its start; given again, the next span starts at its end.
    const QList<QStringList> pieces = srtBlocks(blocks);
    const qint64 first = m_now.number - pieces.size();
    const auto boxes = [this](qint64 number, double start) {
        Boxes b;
        b.number = std::max<qint64>(0, number);
        b.span.start = start;
        b.startBox = formatSeconds(start);
        b.endBox = zeroBox();
        return b;
    };
    recordResumed(
        pieces, [&](qsizetype i) { return boxes(first + i, lastBlockSpan(pieces[i]).start); },
        [&](qsizetype i) { return boxes(first + i + 1, lastBlockSpan(pieces[i]).end); });
}

Timing::Actions SrtListenSession::enabled() const {
    using Timing::Action;
    Timing::Actions a = Action::Finish;
    if (!isMediaReady()) return a;
    a |= Action::Restore | Action::NudgeStart | Action::NudgeEnd;
    a |= endMarked() ? Timing::Actions(Action::Next) : (Action::MarkStart | Action::MarkEnd);
    if (hasUndo()) a |= Action::Undo;
    if (hasRedo()) a |= Action::Redo;
    return a;
}

void SrtListenSession::restart(double at) {
    m_now.endMarked = false;
    restartAt(at);
    // The start box shows the clock as it reads at the new place.
    m_now.startBox = formatSeconds(roundedToUnit(std::max(0.0, at), 1000));
    m_now.endBox = zeroBox();
}

bool SrtListenSession::dropLines(const Change& change, QString* why) {
    const QStringList kept = m_blocks.mid(0, m_blocks.size() - change.lines.size());
    // The work file is replaced whole; when the disk refuses, it and the session keep the block.
    if (m_work && !m_work->create(kept).ok) {
        *why = kDiskWriteError;
        return false;
    }
    m_blocks = kept;
    return true;
}

bool SrtListenSession::addLines(const Change& change, QString* why) {
    if (m_work && !m_work->append(change.lines)) {
        *why = kSrtWriteError;
        return false;
    }
    m_blocks << change.lines;
    return true;
}

Timing::Step SrtListenSession::finish(const QString& text) {
    const Boxes before = m_now;
    const QStringList block = finishBlock(text);
    QString error;
    if (m_work && !m_work->append(block, &error)) {
        // Nothing was added (the work file is as it was): the subtitle stays typed and marked,
        // ready for another try.
        m_now = before;
        Timing::Step s = answer(false);
        s.message = {Timing::Message::Kind::Warning, kSrtWriteError};
        return s;
    }
    m_blocks << block;
    const double end = m_now.span.end;
    restart(end);
    record(QStringLiteral("完成 ") + block.value(0) + u' ' + block.value(1), before, block);
    Timing::Step s = answer(true);
    s.seek = twoSecondsBack(end);
    s.focus = Timing::Focus::Start;
    return s;
}

Timing::Step SrtListenSession::handle(const Timing::Input& in) {
    using Timing::Action;
    if (in.action == Action::None || !enabled().testFlag(in.action)) return refuse();
    if (in.action == Action::Undo || in.action == Action::Redo) return undoRedo(in);
    if (in.action == Action::Next) return finish(in.text);
    // The media time of a press as it is written: to the millisecond, rounded.
    const double at = mark(in.seconds) / 1000.0;
    const Boxes before = m_now;
    Timing::Step s;
    QString caption;
    switch (in.action) {
        case Action::MarkStart:
            m_now.startBox = formatSeconds(at);
            markStart(at);
            caption = QStringLiteral("本句开始 ") + m_now.startBox;
            s.focus = Timing::Focus::End;
            break;
        case Action::MarkEnd: {
            const QString atEnd = markEnd(at, duration());
            m_now.endBox = atEnd.isNull() ? formatSeconds(at) : atEnd;
            m_now.endMarked = true;
            caption = QStringLiteral("本句结束 ") + m_now.endBox;
            break;
        }
        case Action::Restore: {
            const double start = m_now.span.start;
            restart(start);
            caption = QStringLiteral("取消本句");
            s.seek = std::max(0.0, start);
            s.focus = Timing::Focus::End;
            break;
        }
        case Action::NudgeStart:
            s.seek = nudgeStart(in.amount);
            m_now.startBox = formatSeconds(m_now.span.start);
            caption =
                QStringLiteral("起始 %1 秒")
                    .arg(in.amount > 0 ? u'+' + QString::number(in.amount) : QString::number(in.amount));
            break;
        case Action::NudgeEnd:
            s.seek = nudgeEnd(in.amount);
            m_now.endBox = formatSeconds(m_now.span.end);
            caption =
                QStringLiteral("终止 %1 秒")
                    .arg(in.amount > 0 ? u'+' + QString::number(in.amount) : QString::number(in.amount));
            break;
        default:
            return refuse();
    }
    record(caption, before);
    s.enabled = enabled();
    s.changed = true;
    return s;
}

SrtWorkFile::SrtWorkFile(QString path) : m_journal(std::move(path), srtBlockRecords()) {}

// The window takes a refused block back (the user finishes it again) and keeps a block whose
// removal was refused: the work file must then stay exactly as it was, so the journal does not
// keep the refused write to make it later. Kept, it would write a block twice, or drop one the
// window still shows.
TextFile::WriteResult SrtWorkFile::create(const QStringList& lines) const {
    TextFile::WriteResult r;
    r.ok = m_journal.replace(lines, &r.error);
    if (!r.ok) m_journal.discardPending();
    return r;
}

bool SrtWorkFile::append(const QStringList& lines, QString* error) const {
    const bool ok = m_journal.append(lines, error);
    if (!ok) m_journal.discardPending();
    return ok;
}

SrtWorkFile::Read SrtWorkFile::read() const {
    const Journal::Read r = m_journal.read();
    return {r.ok, r.error, r.lines};
}

QString SrtWorkFile::saveAs(const QString& target, TextFile::OutputEncoding encoding) const {
    const Read work = read();
    if (!work.ok) return kSrtWorkFileMissing;
    const bool saved = Timing::saveThenDiscard(
        [&](QString*) { return MakeFiles::saveUserFile(target, work.lines, encoding).ok; },
        [this] { m_journal.remove(); });
    return saved ? QString() : kSrtWriteError;
}

// Seven head lines come before the work lines, and readProgressFile() takes them in this same
// order, so the two must change together. Fixed notation with three decimals keeps the position
// free of exponents: 12.5 is written as "12.500".
QStringList progressFileLines(const SrtProgress& progress) {
    QStringList out;
    out.reserve(progress.workLines.size() + 7);
    out << QStringLiteral(" ") + QString::number(progress.kind) << progress.mediaPath << QStringLiteral("0")
        << QString::number(progress.blockNumber) << QString::number(std::max(0.0, progress.position), 'f', 3)
        << QString() << kSubtitleInfo;
    out << progress.workLines;
    return out;
}

TextFile::WriteResult writeProgressFile(const QString& path, const SrtProgress& progress,
                                        TextFile::OutputEncoding encoding) {
    return TextFile::write(path, progressFileLines(progress), encoding);
}

namespace {

// Reads the fields of the head of a progress file one after another: a field ends at a comma
// or at the end of its line, blanks around it dropped.
class FieldReader {
  public:
    explicit FieldReader(const QStringList& lines) : m_lines(lines) {}

    // "2, x" gives "2" and then "x". A comma at the very end of a line leaves one more, empty
    // field to read on that line.
    bool field(QString* out) {
        if (m_line >= m_lines.size()) return false;
        const QString& line = m_lines[m_line];
        const qsizetype comma = line.indexOf(u',', m_column);
        if (comma < 0) {
            *out = line.mid(m_column).trimmed();
            nextLine();
        } else {
            *out = line.mid(m_column, comma - m_column).trimmed();
            m_column = comma + 1;
        }
        return true;
    }
    // The rest of the current line, as it stands (a whole line when the last field ended it).
    bool rest(QString* out) {
        if (m_line >= m_lines.size()) return false;
        *out = m_lines[m_line].mid(m_column);
        nextLine();
        return true;
    }
    // Lines after the fields: a field that ended at a comma leaves the rest of its line unread.
    QStringList remaining() const {
        // The first entry is what is left of the current line from m_column on; after a field that
        // ended its line, that is the whole next line.
        QStringList out;
        if (m_line >= m_lines.size()) return out;
        out.reserve(m_lines.size() - m_line);
        out << m_lines[m_line].mid(m_column);
        out << m_lines.mid(m_line + 1);
        return out;
    }

  private:
    void nextLine() {
        ++m_line;
        m_column = 0;
    }

    // Held by reference, so the list must outlive the reader.
    const QStringList& m_lines;
    qsizetype m_line = 0;
    qsizetype m_column = 0;
};

}  // namespace

// The message starts out as the format error, so each early return reports it; the two accepted
// outcomes clear it. Kind 1 stops right after the first field, with no progress filled in.
ProgressRead readProgressFile(const QString& path) {
    ProgressRead r;
    r.message = kProgressFormatError;
    // The progress file is the user's, kept wherever they chose and written in the output
    // encoding (GB18030 by default): its encoding is detected, unlike the program's own files.
    MakeFiles::Lines file = MakeFiles::readUserTextFile(path);
    if (!file.ok) return r;
    FieldReader in(file.lines);
    QString kind, item;
    bool ok = false;
    if (!in.field(&kind)) return r;
    const double kindValue = Numbers::leadingNumber(kind, &ok);
    if (ok && kindValue == 1) {
        r.status = ProgressRead::KindOne;
        r.message.clear();
        return r;
    }
    if (!ok || kindValue != 2) return r;
    SrtProgress& p = r.progress;
    // The path is read with rest() because a file name may contain commas, at which field() would
    // cut it.
    if (!in.rest(&p.mediaPath) || !in.field(&item)) return r;  // item 3 is not used
    if (!in.field(&item)) return r;
    // "none" leaves the block number at its default; any other text must begin with an integer
    // that is not negative.
    if (item != u"none") {
        const qint64 n = Numbers::leadingInteger(item, &ok);
        if (!ok || n < 0) return r;
        p.blockNumber = n;
    }
    if (!in.field(&item)) return r;
    // A negative position becomes 0; one without a number, or an infinite one, is turned down.
    p.position = std::max(0.0, Numbers::leadingNumber(item, &ok));
    if (!ok || !std::isfinite(p.position)) return r;
    // The first of these two fields is the empty head line, read and dropped; the second must be
    // the marker that comes before the subtitles.
    if (!in.field(&item) || !in.field(&item) || item != kSubtitleInfo) return r;
    p.workLines = in.remaining();
    // Searches from the end because a finished block closes with an empty line, so the last line
    // that is not empty holds the latest text.
    for (qsizetype i = p.workLines.size() - 1; i >= 0; --i) {
        if (!p.workLines[i].isEmpty()) {
            r.lastSubtitleLine = p.workLines[i];
            break;
        }
    }
    r.status = ProgressRead::Resume;
    r.message.clear();
    return r;
}

QString progressLoadedMessage(const ProgressRead& read) {
    return QStringLiteral("进度读取完成！\n读入的最后一行字幕是：") + read.lastSubtitleLine;
}
