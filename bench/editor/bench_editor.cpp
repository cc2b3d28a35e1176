// The timing editor measured as a user meets it, with the real player (libmpv, null audio output)
// on media made by ffmpeg and keys pressed through XTest:
//   taps: 逐字打轴 of a 20-line Chinese lyric, one F9 per character (Space per line end), at 1× and 0.5×:
//     |syllable start − media time at the press|, media ms (the truth is a line through mpv's own
//     position reports, MediaTruth);
//   re-marks: F9/F10 on the selected line: |mark − media time at the press|;
//   a 5,000-line SRT: how long opening it takes, and how long each page of scrolling takes to paint;
//   kills: a child editing with its journal is SIGKILLed at ten moments; what the journal gives
//     back is compared with what the child had finished.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_editor
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtNumeric>
#include <clocale>
#include <cmath>

#include "app/fonts.h"
#include "convert/syllablesplit.h"
#include "editor/editorjournal.h"
#include "editor/ui/frmeditor.h"
#include "figures.h"
#include "mediatruth.h"
#include "timingbench.h"
#include "uikit/services/mediaplayer.h"

namespace {

QTextStream out(stdout);

bool ffmpeg(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// The first 20 lines of the splitter's fixture, a line every 6 s from 2 s on.
QString makeLyric(const QTemporaryDir& dir) {
    QFile in(QStringLiteral(TONVELLE_TEST_DATA "/convert/syllables/lyric30.txt"));
    in.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts).mid(0, 20);
    QByteArray lrc;
    for (int i = 0; i < lines.size(); ++i) {
        const int cs = 200 + i * 600;
        lrc += QStringLiteral("[%1:%2.00]%3\r\n")
                   .arg(cs / 6000, 2, 10, QChar(u'0'))
                   .arg(cs / 100 % 60, 2, 10, QChar(u'0'))
                   .arg(lines[i])
                   .toUtf8();
    }
    return writeFile(dir, QStringLiteral("歌 词.lrc"), lrc);
}

QString line(const QString& what, const PressErrors& e) {
    return QStringLiteral("| %1 | %2 | %3 |")
               .arg(what, Figures{e.absolute}.summary(1), Figures{e.signedMs}.summary(1)) +
           (e.unplaced ? QStringLiteral(" (%1 unplaced)").arg(e.unplaced) : QString());
}

// One F9 per syllable of every line and Space at each line's end, the song playing at speed; the
// mark of a tap is the syllable start it set (the line's end for the Space).
PressErrors tapLyric(TimingBench& bench, const QString& lyric, const QString& song, double speed, int* taps) {
    auto* w = new FrmEditor(bench.services(), Editor::EditorJournal::open(bench.fixture().folder));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    w->openLyric(lyric);
    w->openMedia(song);
    MediaPlayer* player = bench.lastPlayer();
    MediaTruth truth(*player);
    player->setRate(speed);
    w->findChild<QAbstractButton*>(QStringLiteral("ChkKaraoke"))->click();
    pumpUntil([&] { return truth.runLength() >= 15; }, 5000);
    QList<JudgedPress> judged;
    auto* random = QRandomGenerator::global();
    const auto& s = w->session();
    for (int row = 0; row < s.lineCount(); ++row) {
        const int pieces = int(s.syllablesOf(row).size());
        for (int k = 0; k <= pieces; ++k) {
            pump(120 + int(random->bounded(180)));
            const qsizetype before = s.historyDone();
            // The start key per syllable, the key of “下一句” at the line's end.
            const double sent =
                bench.keys().tap(k < pieces ? StampBench::XKeys::F9 : StampBench::XKeys::Space, 40);
            if (!pumpUntil([&] { return s.historyDone() != before; }, 800)) continue;
            const Editor::Line& l = s.lines()[row];
            const qint64 ms = k < pieces ? l.syllables[k].startMs : Editor::endMs(l);
            judged.append({sent, sent, ms / 1000.0});
            ++*taps;
        }
    }
    PressErrors e = judge(truth, judged);
    player->pause();
    delete w;
    pump(200);
    // The journal of this run is not wanted by the next.
    QFile::remove(bench.fixture().folder.filePath(Editor::EditorJournal::kFileName));
    return e;
}

PressErrors remarkLines(TimingBench& bench, const QString& lyric, const QString& song) {
    auto* w = new FrmEditor(bench.services(), Editor::EditorJournal::open(bench.fixture().folder));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->openLyric(lyric);
    w->openMedia(song);
    MediaPlayer* player = bench.lastPlayer();
    MediaTruth truth(*player);
    player->play();
    pumpUntil([&] { return truth.runLength() >= 15; }, 5000);
    QList<JudgedPress> judged;
    const auto& s = w->session();
    for (int i = 0; i < 20; ++i) {
        pump(200 + int(QRandomGenerator::global()->bounded(200)));
        const int row = s.selected();
        const bool start = i % 2 == 0;
        const qsizetype before = s.historyDone();
        const double sent = bench.keys().tap(start ? StampBench::XKeys::F9 : StampBench::XKeys::F10, 40);
        if (!pumpUntil([&] { return s.historyDone() != before; }, 800)) continue;
        const Editor::Line& l = s.lines()[row];
        judged.append({sent, sent, (start ? Editor::startMs(l) : Editor::endMs(l)) / 1000.0});
    }
    PressErrors e = judge(truth, judged);
    player->pause();
    delete w;
    pump(200);
    QFile::remove(bench.fixture().folder.filePath(Editor::EditorJournal::kFileName));
    return e;
}

void bigFile(TimingBench& bench, const QTemporaryDir& dir) {
    QByteArray srt;
    for (int i = 0; i < 5000; ++i) {
        const int a = i * 2000, b = a + 1500;
        const auto t = [](int ms) {
            return QStringLiteral("%1:%2:%3,%4")
                .arg(ms / 3600000, 2, 10, QChar(u'0'))
                .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
                .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
                .arg(ms % 1000, 3, 10, QChar(u'0'));
        };
        srt += QStringLiteral("%1\r\n%2 --> %3\r\n第%1句字幕 subtitle line\r\n\r\n")
                   .arg(i + 1)
                   .arg(t(a), t(b))
                   .toUtf8();
    }
    const QString path = writeFile(dir, QStringLiteral("big.srt"), srt);
    QList<double> opens, pages;
    for (int run = 0; run < 5; ++run) {
        auto* w = new FrmEditor(bench.services(), Editor::EditorJournal::open(bench.fixture().folder));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        pump(100);
        QElapsedTimer t;
        t.start();
        w->openLyric(path);
        auto* table = w->findChild<QTableView*>(QStringLiteral("TableLines"));
        table->viewport()->repaint();
        opens << t.nsecsElapsed() / 1e6;
        QScrollBar* bar = table->verticalScrollBar();
        for (int p = 0; p < 40; ++p) {
            QElapsedTimer page;
            page.start();
            bar->setValue(bar->value() + bar->pageStep());
            table->viewport()->repaint();
            pages << page.nsecsElapsed() / 1e6;
        }
        delete w;
        pump(50);
        QFile::remove(bench.fixture().folder.filePath(Editor::EditorJournal::kFileName));
    }
    out << "5,000-line SRT opened and painted: " << Figures{opens}.summary(1) << " ms" << Qt::endl;
    out << "one page of scrolling painted: " << Figures{pages}.summary(2) << " ms (a 60 Hz frame is 16.7 ms)"
        << Qt::endl;
}

// The edits a child makes, the same every time: change i of a 200-line document.
void edit(Editor::EditorSession& s, int i) {
    switch (i % 5) {
        case 0:
            s.markStart(i * 0.5);
            break;
        case 1:
            s.tapSyllable(i * 0.5 + 0.1);
            break;
        case 2:
            s.setText(s.selected(), QStringLiteral("改 %1").arg(i));
            break;
        case 3:
            s.splitAt(s.selected(), 1);
            break;
        case 4:
            s.markEnd(i * 0.5 + 0.4);
            break;
    }
}

QList<Editor::Line> startLines() {
    QList<Editor::Line> lines;
    for (int i = 0; i < 200; ++i)
        lines.append(Editor::makeLine(i * 1000, i * 1000 + 900, QStringLiteral("第%1句歌词").arg(i)));
    return lines;
}

void kills(const QTemporaryDir& dir) {
    int fine = 0, lostMore = 0;
    QStringList notes;
    for (int round = 0; round < 10; ++round) {
        const ProgramFolder folder(dir.filePath(QStringLiteral("kill%1").arg(round)));
        QDir().mkpath(folder.path());
        int fds[2];
        if (::pipe(fds) != 0) return;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            auto journal = Editor::EditorJournal::open(folder);
            Editor::EditorSession s{Timing::JournalSink(journal->journal())};
            s.mediaReady(600);
            s.setLines(startLines());
            s.beginJournal(QString());
            for (int i = 0;; ++i) {
                edit(s, i);
                const int done = i + 1;  // changes finished, journal synced
                if (::write(fds[1], &done, sizeof done) != sizeof done) ::_exit(1);
            }
        }
        ::close(fds[1]);
        ::usleep(20000 + QRandomGenerator::global()->bounded(400000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int done = 0, n = 0;
        while (::read(fds[0], &n, sizeof n) == sizeof n)
            done = n;
        ::close(fds[0]);
        auto journal = Editor::EditorJournal::open(folder);
        const Editor::EditorJournal::Left left = journal->recover();
        // What the child had finished, and one more (the change being written when it died).
        Editor::EditorSession replay;
        replay.mediaReady(600);
        replay.setLines(startLines());
        for (int i = 0; i < done; ++i)
            edit(replay, i);
        const QList<Editor::Line> finished = replay.lines();
        edit(replay, done);
        const bool ok = left.ok && (left.lines == finished || left.lines == replay.lines());
        ok ? ++fine : ++lostMore;
        notes << QStringLiteral("%1 done, %2 back%3").arg(done).arg(left.changes).arg(ok ? "" : " (LOST)");
    }
    out << "SIGKILL at 10 moments: " << fine << " gave back all finished work (at most the change being "
        << "written missing), " << lostMore << " lost more; " << notes.join(QStringLiteral("; ")) << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    // Forks before any thread exists, so the children are plain single-threaded programs.
    {
        QTemporaryDir dir;
        QCoreApplication core(argc, argv);
        kills(dir);
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    installFontSubstitutions();
    TimingBench bench;
    QString error;
    if (!bench.open(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("beeps.mp3"));
    const QString sound =
        QStringLiteral("sine=frequency=440:duration=150,volume='if(lt(mod(t,1),0.05),1,0.3)':eval=frame");
    if (!ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), sound,
                 QStringLiteral("-ac"), QStringLiteral("1"), song})) {
        out << "ffmpeg could not make the song" << Qt::endl;
        return 1;
    }
    const QString lyric = makeLyric(dir);
    bigFile(bench, dir);
    out << "| 逐字打轴, speed | abs | signed |" << Qt::endl << "|---|---|---|" << Qt::endl;
    for (const double speed : {1.0, 0.5}) {
        int taps = 0;
        const PressErrors e = tapLyric(bench, lyric, song, speed, &taps);
        out << line(QStringLiteral("%1×, %2 taps").arg(speed).arg(taps), e) << Qt::endl;
    }
    out << line(QStringLiteral("F9/F10 re-marks"), remarkLines(bench, lyric, song)) << Qt::endl;
    return 0;
}
