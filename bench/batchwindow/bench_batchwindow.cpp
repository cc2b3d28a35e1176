// Converts N sixty-line LRC files to SRT through the batch window's "开始转换" and prints the run
// time, how often the progress bar painted and which values it showed on the way. A run that
// does not end with every file converted prints why and exits with 1 instead of a time.
//
//   build/bench/bench_batchwindow [files=1000]            (QT_QPA_PLATFORM=offscreen, or under X)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <set>

#include "common/programfolder.h"
#include "common/settingsstore.h"
#include "convert/ui/frmbatchcon.h"
#include "uikit/services/clock.h"
#include "uikit/services/desktop.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/keystate.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"

namespace {

// Every dialog answered at once; the end message stops the clock.
class QuietDialogs : public DialogService {
  public:
    // Must be set before a message box can come up, since messageBox uses it unchecked; main does
    // so right before the click.
    QElapsedTimer* timer = nullptr;
    // Stays 0 until a message box comes up, which main reads as a run that never ended.
    qint64 endNs = 0;
    QString lastMessage;
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, bool) override { return {}; }
    QString browseForFolder(QWidget*, const QString&, const QString&) override { return {}; }
    Font chooseFont(QWidget*, const Font& preset, bool) override { return preset; }
    quint32 chooseColor(QWidget*, quint32 preset) override { return preset; }
    int messageBox(QWidget*, const QString& prompt, Icon, Buttons, const QString&) override {
        // The time is taken first, and each message overwrites the one before, so the figure runs
        // to the last message.
        endNs = timer->nsecsElapsed();
        lastMessage = prompt;
        return Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// Hands out a null player, which suits only a window that plays nothing during the run.
class NoMedia : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode, QWidget*) override { return nullptr; }
};

// Fixed answers in place of stored preferences, so that runs can be compared whatever the user has
// set; output is GB18030.
class DefaultPreferences : public Preferences {
  public:
    bool ownOutputFolderOn() override { return false; }
    QString ownOutputFolder() override { return {}; }
    bool copyToClipboard() override { return false; }
    QString backgroundMusic() override { return {}; }
    TextFile::OutputEncoding outputEncoding() override { return TextFile::OutputEncoding::GB18030; }
    int keyLatencyMs() override { return 0; }
};

class NoDesktop : public Desktop {
  public:
    bool openUrl(const QUrl&) override { return true; }
    bool showManual(const QString&) override { return true; }
};

class NoKeys : public KeyState {
  public:
    QList<double> pressesOf(Timing::StampAction, double) override { return {}; }
    double eventInstant(quint64) override { return 0; }
};

// Filters the events of the progress bar and notes its value at every paint. Paints at 10, 10 and
// 20 would give three paints but two distinct values.
class PaintCounter : public QObject {
  public:
    QProgressBar* bar = nullptr;
    int paints = 0;
    std::set<int> values;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            values.insert(bar->value());
        }
        // False lets the event go on to the bar; true would keep it from painting at all.
        return false;
    }
};

// Stamps are counted in centiseconds, 317 apart, shifted by 0 to 6 with the file number, so
// contents repeat every seven files. File 8 at i = 19 gives 1 + 6023 = 6024, which prints as
// [01:00.24].
QByteArray sixtyLines(int file) {
    QByteArray lrc = "[ti:Song]\r\n[ar:Singer]\r\n";
    for (int i = 0; i < 60; ++i) {
        const int cs = file % 7 + i * 317;
        lrc += QStringLiteral("[%1:%2.%3]第%4行歌词 line %4\r\n")
                   .arg(cs / 6000, 2, 10, QChar(u'0'))
                   .arg(cs / 100 % 60, 2, 10, QChar(u'0'))
                   .arg(cs % 100, 2, 10, QChar(u'0'))
                   .arg(i + 1)
                   .toUtf8();
    }
    return lrc;
}

}  // namespace

// The order matters: sources are on disk before the list names them, the target format and folder
// are set before the start, and the paint counter and timer come last so that they see the
// conversion alone.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An argument that is not a number becomes 0, as toInt gives 0 when it fails.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    // Three separate folders: the check at the end counts the files in "out", so nothing but
    // outputs may land there.
    QDir().mkpath(dir.filePath(QStringLiteral("in")));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QDir().mkpath(dir.filePath(QStringLiteral("prog")));
    QStringList sources;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("in/song%1.lrc").arg(i));
        // Closed by its destructor at the end of each turn, so the bytes are written out before
        // the window reads the file.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(sixtyLines(i));
        sources.append(path);
    }

    QuietDialogs dialogs;
    NoMedia media;
    DefaultPreferences prefs;
    // The program folder lies in the temporary directory, which keeps the run's user.ini apart
    // from a real one.
    ProgramFolder folder(dir.filePath(QStringLiteral("prog")));
    SettingsStore settings(folder.filePath(QStringLiteral("user.ini")));
    SystemClock clock;
    NoDesktop desktop;
    NoKeys keys;
    Services services{dialogs, media, prefs, settings, folder, clock, desktop, keys};

    auto* window = new FrmBatchCon(services);
    window->show();
    QApplication::processEvents();
    // Files enter the list by drop or dialog; the list itself is what the run reads.
    window->findChild<QListWidget*>(QStringLiteral("ListIn"))->addItems(sources);
    window->findChild<QLineEdit*>(QStringLiteral("TxtSavePath"))
        ->setText(dir.filePath(QStringLiteral("out")));
    // The format labels share one object name and differ by their controlIndex property; 2 is the
    // SRT target. A label has no click(), so the mouse release is built by hand.
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("LblType"))) {
        if (label->property("controlIndex").toInt() != 2) continue;
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the format is chosen before the start button is clicked
        // and the event may live on the stack.
        QApplication::sendEvent(label, &press);
    }
    PaintCounter counter;
    counter.bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    // Installed only after the window was shown, so the paints of its first appearance are not
    // counted.
    counter.bar->installEventFilter(&counter);

    QElapsedTimer timer;
    dialogs.timer = &timer;
    timer.start();
    // click() returns only after the button's handlers have run; the checks below rely on the
    // batch and its end message being over by then.
    window->findChild<QPushButton*>(QStringLiteral("CmdStart"))->click();

    const int written = QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).size();
    // A run that failed is no figure of a conversion: say so and time nothing.
    if (dialogs.endNs == 0 || written != count ||
        !dialogs.lastMessage.startsWith(QString::number(count) + QStringLiteral("个文件全部转换成功"))) {
        // Goes to stderr, so stdout carries figures of good runs only.
        std::fprintf(stderr, "the batch failed: %d of %d outputs, end message \"%s\"\n", written, count,
                     qPrintable(dialogs.lastMessage));
        return 1;
    }
    // The time ends at the message, not at the return of the click, so whatever the window does
    // after the message is left out.
    std::printf("%d files of 60 lines, LRC to SRT: %.3f s; outputs %d; end message \"%s\"\n", count,
                dialogs.endNs / 1e9, written, qPrintable(dialogs.lastMessage));
    std::printf("progress bar painted %d times, %zu distinct values shown\n", counter.paints,
                counter.values.size());
    return 0;
}
