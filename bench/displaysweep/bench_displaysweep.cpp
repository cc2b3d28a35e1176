// How closely the display's sung colour follows the song: the lyric display (FrmLrcShow) plays a
// generated 20 s tone with the real player (mpv's null audio output) and a word-timed lyric (KRC
// text, a character every 250 ms), and at every paint of the current line the front as drawn is
// turned back into a media time through the syllables' pixel spans and compared with where the
// song really was at that instant (a line through mpv's own position reports, MediaTruth).
// Reported: |front − media time| over the paints inside a line (median, p90, p99, max), the time
// between paints of one line, and the paints counted. The goal is a front within one frame (≤ 17 ms at 60
// Hz). Run by hand under X:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_displaysweep [seconds=14]
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QtNumeric>
#include <algorithm>
#include <clocale>
#include <cmath>

#include "app/services/mpvfactory.h"
#include "display/ui/frmlrcshow.h"
#include "editor/editlines.h"
#include "figures.h"
#include "generatedmedia.h"
#include "mediatruth.h"
#include "support/ui/windowfixture.h"
#include "uikit/widgets/sunglabel.h"

namespace {

QTextStream out(stdout);

constexpr int kLines = 6;
constexpr int kChars = 8;
constexpr int kCharMs = 250;
constexpr int kFirstMs = 1000;
constexpr int kLineGapMs = 2500;

// Line k (0-based): kChars characters, each kCharMs long, from kFirstMs + k * kLineGapMs.
QString lineText(int k) {
    static const QString chars =
        QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少床前明月光疑是地上霜举头望山低思故乡");
    return chars.mid(k * kChars % (chars.size() - kChars), kChars);
}

QByteArray krc() {
    QString text;
    for (int k = 0; k < kLines; ++k) {
        text += QStringLiteral("[%1,%2]").arg(kFirstMs + k * kLineGapMs).arg(kChars * kCharMs);
        const QString t = lineText(k);
        for (int i = 0; i < kChars; ++i)
            text += QStringLiteral("<%1,%2,0>").arg(i * kCharMs).arg(kCharMs) + t.at(i);
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

// The media time (ms) a front drawn at x pixels stands for on line k; NaN at either end of the
// line, where the front rests and says nothing about the time.
double timeOfFront(const QFont& font, int k, double x) {
    const QFontMetricsF fm(font);
    const QString t = lineText(k);
    double left = 0;
    for (int i = 0; i < kChars; ++i) {
        const double w = fm.horizontalAdvance(t.at(i));
        if (x > left && x < left + w)
            return kFirstMs + k * kLineGapMs + i * kCharMs + (x - left) / w * kCharMs;
        left += w;
    }
    return qQNaN();
}

struct Paint {
    double at;     // monotonic seconds
    double front;  // pixels
    int line;      // 0-based lyric line, -1 for another text
};

class PaintLog : public QObject {
  public:
    PaintLog(SungLabel* label, const Clock& clock) : m_label(label), m_clock(clock) {
        label->installEventFilter(this);
    }
    QList<Paint> paints;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_label && event->type() == QEvent::Paint) {
            int line = -1;
            for (int k = 0; k < kLines; ++k)
                if (m_label->text() == lineText(k)) line = k;
            paints.append({m_clock.monotonicSeconds(), m_label->front(), line});
        }
        return false;
    }

  private:
    SungLabel* m_label;
    const Clock& m_clock;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const double seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 14;
    GeneratedMedia media;
    QString error;
    if (!media.make(&error)) {
        out << "no generated media: " << error << Qt::endl;
        return 1;
    }
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    WindowFixtureOf<MpvMediaPlayerFactory> f(options);
    f.clock.followRealTime();
    const QString lyric = f.write(QStringLiteral("歌 词.krc"), krc());

    auto* w = new FrmLrcShow(f.services);
    w->resize(900, 500);
    w->show();
    if (!w->openLRC(lyric)) {
        out << "lyric refused: " << f.dialogs.messages().join(u'|') << Qt::endl;
        return 1;
    }
    f.dialogs.answerOpenFile(media.mp3());
    child<QPushButton>(*w, "CmdOpenMedia")->click();
    MediaTruth truth(*w->mediaPlayer1());
    auto* current = qobject_cast<SungLabel*>(child<QLabel>(*w, "Label2"));
    PaintLog log(current, f.clock);
    f.dialogs.answerInput(QString());
    child<QPushButton>(*w, "CmdStart")->click();

    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    Figures offBy, between;
    int inside = 0, unjudged = 0;
    double lastAt = qQNaN();
    int lastLine = -1;
    for (const Paint& p : std::as_const(log.paints)) {
        if (p.line < 0) continue;
        // Between paints of one line as it is sung (a line ends and rests until the next).
        if (p.line == lastLine) between.add((p.at - lastAt) * 1000);
        lastAt = p.at;
        lastLine = p.line;
        const double frontMs = timeOfFront(current->font(), p.line, p.front);
        if (std::isnan(frontMs)) continue;
        ++inside;
        const double mediaMs = truth.mediaAt(p.at) * 1000;
        if (std::isnan(mediaMs)) {
            ++unjudged;
            continue;
        }
        offBy.add(std::abs(frontMs - mediaMs));
    }
    out << "paints of a sung line: " << log.paints.size() << ", inside a line: " << inside
        << ", without a media truth: " << unjudged << Qt::endl;
    out << "|drawn front − media time| (ms): " << offBy.summary(2, 17) << Qt::endl;
    out << "time between paints of one line (ms): " << between.summary(2, 25) << Qt::endl;
    delete w;
    return 0;
}
