// Figures of the LRC tap-timing wizard's windows:
//   Step 1 with 3000 lines: 由文本文件读入 of a 3000-line GB18030 file, then 下一步 until Step 2
//     has loaded the lines;
//   Step 2 at line 3000: one press of 下一句, the rewrite of "makelrc2.tmp" included;
//   stamp accuracy: 100 presses at random moments while a generated song plays in the real
//     player (mpv's null audio output), each stamp against the player's own position at the press.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_makewindows [presses=100]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <cmath>

#include "app/services/mpvfactory.h"
#include "figures.h"
#include "generatedmedia.h"
#include "make/ui/frmlrc_1.h"
#include "make/ui/frmlrc_2.h"
#include "support/ui/windowfixture.h"

namespace {

QTextStream out(stdout);

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
}

QStringList numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("第%1句 歌词在这里，长短不一 %2").arg(i).arg(QString(i % 7, u'啊'));
    return lines;
}

FrmLrc_2* openStep2() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<FrmLrc_2*>(w)) return s;
    return nullptr;
}

void step1(int lines) {
    WindowFixture env;
    QString text;
    for (const QString& l : numberedLines(lines))
        text += l + QStringLiteral("\r\n");
    const QString file =
        env.write(QStringLiteral("歌词 3000,行.txt"), QStringEncoder("GB18030").encode(text));

    QList<double> ms;
    for (int run = 0; run < 20; ++run) {
        env.dialogs.answerOpenFile(file);
        auto* w = new FrmLrc_1(env.services, MakeKind::Lrc);
        w->show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w->findChild<QPushButton*>(QStringLiteral("CmdOpen"))->click();
        w->findChild<QPushButton*>(QStringLiteral("CmdNext"))->click();
        FrmLrc_2* next = openStep2();
        ms << t.nsecsElapsed() / 1e6;
        if (!next || next->session().lineTotal() != lines) {
            out << "Step 2 did not get the lines" << Qt::endl;
            return;
        }
        delete next;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    out << "Step 1, " << lines << " lines, 由文本文件读入 + 下一步: " << Figures{ms}.summary(3) << Qt::endl;
}

void stampCost(int lines) {
    WindowFixture env;
    env.write(QStringLiteral("makelrc.tmp"),
              numberedLines(lines + 1).join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    FrmLrc_2 w(env.services);
    w.show();
    QList<double> last100;
    QElapsedTimer t;
    for (int i = 1; i <= lines; ++i) {
        t.start();
        w.cmdAddClick();
        if (i > lines - 100) last100 << t.nsecsElapsed() / 1e6;
    }
    out << "Step 2, 下一句 at lines " << lines - 99 << "–" << lines
        << " (file rewrite included): " << Figures{last100}.summary(3) << Qt::endl;
}

void accuracy(int presses) {
    GeneratedMedia generated;
    QString error;
    if (!generated.make(&error)) {
        out << "no generated song: " << error << Qt::endl;
        return;
    }
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    WindowFixtureOf<MpvMediaPlayerFactory> env(options);
    env.write(QStringLiteral("makelrc.tmp"),
              numberedLines(presses + 1).join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    env.dialogs.answerOpenFile(generated.mp3());

    FrmLrc_2 w(env.services);
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("CmdOpenMedia"))->click();
    w.findChild<QPushButton*>(QStringLiteral("CmdStart"))->click();
    MediaPlayer* player = w.player();
    pump(600);  // past the first position
    {
        // How often the player's own position moves: stamps cannot be finer than that.
        const QList<double> gaps = positionSteps([&] { return player->currentPosition(); });
        out << "player position changes every: " << Figures{gaps}.summary(3) << Qt::endl;
    }
    // Presses spread over the song, at moments unrelated to the 50 ms tick.
    const double span = GeneratedMedia::kToneSeconds - 2.5;
    const int meanGap = int(span * 1000 / presses);
    QList<double> errors;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < presses; ++i) {
        pump(random->bounded(meanGap / 2, meanGap * 3 / 2));
        const double position = player->currentPosition();
        w.cmdAddClick();
        const double stamp = w.session().stamps().constLast().totalCs() / 100.0;
        errors << std::abs(position - stamp) * 1000;
    }
    out << "stamp error against the player's position, mp3, null audio: " << Figures{errors}.summary(3)
        << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses other numeric locales
    const int presses = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    step1(3000);
    stampCost(3000);
    accuracy(presses > 0 ? presses : 100);
    return 0;
}
