// tonvelle-manual-pictures DIR: every window of the program drawn into DIR/<window>.png, for the
// manual. Runs without a display (QT_QPA_PLATFORM=offscreen) at build time, so the pictures in
// the manual are always those of the windows built with it. Nothing is played and no dialog is
// shown: the player is a still picture and every dialog answers as cancelled.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "adjust/adjustsession.h"
#include "adjust/ui/frmsrtsync.h"
#include "adjust/ui/frmsrtsync_load.h"
#include "app/appshell.h"
#include "app/commandline.h"
#include "app/fonts.h"
#include "app/frmabout.h"
#include "app/frmmain.h"
#include "app/frmoptions.h"
#include "app/frmstart.h"
#include "app/manual/stillservices.h"
#include "app/services/eventfilterkeystate.h"
#include "app/services/qtdialogservice.h"
#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "convert/ui/frmretime.h"
#include "convert/ui/frmsmisettings.h"
#include "display/ui/frmlrcshow.h"
#include "make/makejournal.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "make/ui/frmlrc_3.h"
#include "make/ui/frmlrcmake_1.h"
#include "make/ui/frmlrcmake_2.h"
#include "make/ui/frmlrcmake_3.h"
#include "make/ui/frmsrt_2.h"
#include "make/ui/frmsrtmake_2.h"
#include "make/ui/frmsrtmake_3.h"
#include "tools/ui/frmlrcadjust.h"
#include "tools/ui/frmlrcdivide.h"
#include "tools/ui/frmlrcsplit.h"
#include "tools/ui/frmmultilrc.h"
#include "uikit/services/clock.h"

namespace {

// Shared by the sample files and the windows, so the pictures show one song. The samples below
// derive each line's time from its index, and twelve lines is the most that keeps the seconds
// under 60.
const QStringList kLyrics = {
    QStringLiteral("春风吹过小河边"), QStringLiteral("柳枝轻轻摇"),   QStringLiteral("我们一起唱着歌"),
    QStringLiteral("太阳照在山坡上"), QStringLiteral("歌声飞过田野"), QStringLiteral("飞到很远的地方"),
};

// Ends every line, the last included, with CR LF; an empty entry becomes a blank line.
QByteArray crlf(const QStringList& lines) {
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return text.toUtf8();
}

// Replaces an existing file. The path comes back even when the file could not be opened, so a
// caller cannot tell from the result.
QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return f.fileName();
}

QStringList sampleLrcLines() {
    QStringList lines = {QStringLiteral("[ti:春天的歌]"), QStringLiteral("[ar:Tonvelle]")};
    // Four seconds apart, two digits padded with zero: index 0 gives [00:12.50], index 5 gives
    // [00:32.50].
    for (int i = 0; i < kLyrics.size(); ++i)
        lines.append(QStringLiteral("[00:%1.50]").arg(12 + 4 * i, 2, 10, QLatin1Char('0')) + kLyrics[i]);
    return lines;
}

QByteArray sampleLrc() {
    return crlf(sampleLrcLines());
}

QStringList sampleSrtLines() {
    QStringList lines;
    for (int i = 0; i < kLyrics.size(); ++i) {
        // Number, time range, text and a blank line to end the cue. Index 1 gives "2" and
        // 00:00:16,200 --> 00:00:19,900, which leaves 0.3 s before the next cue at 20,200.
        lines << QString::number(i + 1)
              << QStringLiteral("00:00:%1,200 --> 00:00:%2,900")
                     .arg(12 + 4 * i, 2, 10, QLatin1Char('0'))
                     .arg(15 + 4 * i, 2, 10, QLatin1Char('0'))
              << kLyrics[i] << QString();
    }
    return lines;
}

QByteArray sampleSrt() {
    return crlf(sampleSrtLines());
}

// What LRC making step 2 hands to step 3: the lines with their stamps.
QList<StampedLine> sampleStamps() {
    QList<StampedLine> lines;
    // The same times as in sampleLrcLines(): change both together.
    for (int i = 0; i < kLyrics.size(); ++i)
        lines.append({LrcStamp{0, 12 + 4 * i, 50}, kLyrics[i]});
    return lines;
}

// "/tmp/示例歌词", held with a lock for this run, when the name is free or a folder of ours
// (the temp folder is shared: a link or another user's file there is never followed); else a
// folder in the output.
QString sampleFolder(const QDir& out) {
    const QString samples = QDir(QDir::tempPath()).filePath(QStringLiteral("示例歌词"));
    const QByteArray name = QFile::encodeName(samples);
    const int lock = ::open((name + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat st;
    if (lock >= 0 && ::flock(lock, LOCK_EX) == 0) {  // released when the program ends
        if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
            QDir(samples).removeRecursively();
        if (::mkdir(name.constData(), 0700) == 0) return samples;
    }
    QDir fallback(out.filePath(QStringLiteral("歌词")));
    fallback.removeRecursively();
    return QDir().mkpath(fallback.path()) ? fallback.path() : QString();
}

void clickChild(QWidget* window, const char* name) {
    // Searches all descendants by object name. A missing or disabled button is passed over
    // silently; otherwise click() runs the connected slots before it returns.
    if (auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name))) b->click();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installFontSubstitutions();
    if (app.arguments().size() != 2) {
        std::fputs("usage: tonvelle-manual-pictures DIR\n", stderr);
        return 2;
    }
    const QDir out(app.arguments().at(1));
    if (!QDir().mkpath(out.path())) return 1;
    // A window that waits for something that never comes must not hang the build.
    QTimer::singleShot(120000, &app, [] {
        std::fputs("tonvelle-manual-pictures: gave up after two minutes\n", stderr);
        std::_Exit(1);
    });

    // The sample files and the program folder, under a fixed name so that the paths the windows
    // show are the same in every run, and one a user might have (never the build folder); gone
    // again at the end. Builds running at once take turns.
    const QString samples = sampleFolder(out);
    if (samples.isEmpty()) return 1;
    QDir dir(samples);
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    const ProgramFolder folder(dir.path());
    SettingsStore settings(folder.filePath(QStringLiteral("user.ini")));
    StillDialogs dialogs;
    StillMediaFactory media;
    QtDesktop desktop;
    SystemClock clock;
    EventFilterKeyState keys(clock);
    const QString help = writeFile(dir, QStringLiteral("help.html"), "<html></html>");
    AppShell shell(dialogs, media, settings, folder, clock, desktop, keys, help);
    Services& services = shell.services();

    const QString lrc = writeFile(dir, QStringLiteral("春天的歌.lrc"), sampleLrc());
    const QString srt = writeFile(dir, QStringLiteral("春天的歌.srt"), sampleSrt());
    const QString ksc = writeFile(dir, QStringLiteral("夏天的歌.ksc"), QByteArray());
    const QString song = writeFile(dir, QStringLiteral("春天的歌.mp3"), "ID3");
    const QString video = writeFile(dir, QStringLiteral("春天的歌.mp4"), "ftyp");
    FrmMain& main = shell.loadMain();
    auto noStep = [](QWidget* step) { delete step; };
    // The journals of each wizard, held for the whole run: its steps share them as they do in
    // the program, and a wizard's lock is taken once.
    QMap<MakeWizard, std::shared_ptr<MakeJournal>> journals;
    auto journalOf = [&](MakeWizard wizard) {
        std::shared_ptr<MakeJournal>& j = journals[wizard];
        if (!j) j = MakeJournal::open(wizard, folder);
        return j;
    };
    // A timing window with its song or video chosen through 打开.
    auto withMedia = [&](QWidget* w, const QString& media) {
        dialogs.nextOpenFile = media;
        clickChild(w, "CmdOpenMedia");
        return w;
    };
    // Step 1 of LRC or SRT making, with the lines typed in.
    auto lineEntry = [&](MakeKind kind) -> QWidget* {
        auto* w =
            new FrmLrc_1(services, kind, noStep, nullptr,
                         journalOf(kind == MakeKind::Lrc ? MakeWizard::LrcTyping : MakeWizard::SrtTyping));
        if (auto* list = w->findChild<QListWidget*>(QStringLiteral("ListLrc"))) list->addItems(kLyrics);
        return w;
    };

    struct Picture {
        QString name;
        std::function<QWidget*()> open;
    };
    const QList<Picture> pictures = {
        {"frmstart",
         [&]() -> QWidget* {
             auto* w = new FrmStart(shell);
             if (auto* l = w->findChild<QLabel*>(QStringLiteral("LblTip2")))
                 l->setText(QStringLiteral("用户操作界面"));
             return w;
         }},
        {"frmmain", [&]() -> QWidget* { return &main; }},
        {"frmabout", [&]() -> QWidget* { return new FrmAbout(services, &main); }},
        {"frmoptions", [&]() -> QWidget* { return &shell.options(); }},
        {"frmconvert", [&] { return shell.openRequest(parseCommandLine({lrc}, dir.path())); }},
        {"frmbatchcon",
         [&] {
             return shell.openRequest(parseCommandLine({lrc, srt, ksc}, dir.path()));
         }},
        {"frmsmisettings", [&]() -> QWidget* { return new FrmSmiSettings(services); }},
        {"frmlrc_1", [&] { return lineEntry(MakeKind::Lrc); }},
        {"frmlrc_2",
         [&] {
             return withMedia(new FrmLrc_2(services, journalOf(MakeWizard::LrcTyping), kLyrics, noStep),
                              song);
         }},
        {"frmlrc_3",
         [&]() -> QWidget* {
             return new FrmLrc_3(services, journalOf(MakeWizard::LrcTyping), sampleStamps());
         }},
        {"frmlrcmake_1",
         [&]() -> QWidget* {
             return new FrmLrcMake_1(services, MakeKind::Lrc, noStep, nullptr,
                                     journalOf(MakeWizard::LrcListen));
         }},
        {"frmlrcmake_2",
         [&]() -> QWidget* {
             return new FrmLrcMake_2(services, journalOf(MakeWizard::LrcListen), song, noStep);
         }},
        {"frmlrcmake_3",
         [&]() -> QWidget* {
             return new FrmLrcMake_3(services, journalOf(MakeWizard::LrcListen), sampleLrcLines());
         }},
        {"frmsrt_1", [&] { return lineEntry(MakeKind::Srt); }},
        {"frmsrt_2",
         [&] { return withMedia(new FrmSrt_2(services, journalOf(MakeWizard::SrtTyping), kLyrics), video); }},
        {"frmsrtmake_1",
         [&]() -> QWidget* {
             return new FrmLrcMake_1(services, MakeKind::Srt, noStep, nullptr,
                                     journalOf(MakeWizard::SrtListen));
         }},
        {"frmsrtmake_2",
         [&]() -> QWidget* {
             return new FrmSrtMake_2(services, journalOf(MakeWizard::SrtListen), video, noStep);
         }},
        {"frmsrtmake_3",
         [&]() -> QWidget* {
             return new FrmSrtMake_3(services, journalOf(MakeWizard::SrtListen), sampleSrtLines());
         }},
        {"frmsrtsync_load", [&]() -> QWidget* { return new FrmSrtSync_load(services, noStep); }},
        {"frmsrtsync",
         [&]() -> QWidget* {
             Adjust::AdjustSession session;
             if (!session.open(srt, nullptr)) return nullptr;
             return new FrmSrtSync(services, video, dir.filePath(QStringLiteral("新.srt")),
                                   std::move(session));
         }},
        {"frmlrcdivide", [&]() -> QWidget* { return new FrmLrcDivide(services, [] {}); }},
        {"frmlrcadjust", [&]() -> QWidget* { return new FrmLrcAdjust(services); }},
        {"frmlrcsplit", [&]() -> QWidget* { return new FrmLrcSplit(services); }},
        {"frmmultilrc", [&]() -> QWidget* { return new FrmMultiLrc(services); }},
        {"frmlrcshow", [&]() -> QWidget* { return new FrmLrcShow(services); }},
        {"frmretime", [&]() -> QWidget* { return new FrmRetime(services); }},
    };

    int failed = 0;
    for (const Picture& p : pictures) {
        QWidget* w = p.open();
        if (!w) {
            std::fprintf(stderr, "%s: the window did not open\n", qPrintable(p.name));
            ++failed;
            continue;
        }
        w->show();
        // Let timers that fill the window at its first show (positions, the first line) run.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        const QString path = out.filePath(p.name + QStringLiteral(".png"));
        if (!w->grab().save(path)) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
            ++failed;
        }
        w->hide();
        if (w != &main && w != &shell.options()) w->deleteLater();
        QCoreApplication::processEvents();
    }
    if (!dialogs.shown.isEmpty())
        std::fprintf(stderr, "dialogs the windows asked for (answered as cancelled):\n%s\n",
                     qPrintable(dialogs.shown.join(u'\n')));
    dir.removeRecursively();
    return failed ? 1 : 0;
}
