#pragma once

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QtTest>

#include "adjust/ui/adjustopening.h"
#include "adjust/ui/frmsrtsync.h"
#include "adjust/ui/frmsrtsync_load.h"
#include "support/ui/windowfixture.h"
#include "uikit/timing/frameticker.h"

// The fake services, a three-line subtitle beside a video, and the load window's hand-over caught
// instead of given to a main window.
struct AdjustUiFixture : WindowFixture {
    // 5.230-8.000 "你好" / "World", 9.000-12.000 "Two", 13.000-14.500 "Three"; LF line ends.
    static QByteArray sample() {
        return QByteArray(
            "1\n00:00:05,230 --> 00:00:08,000\n\xe4\xbd\xa0\xe5\xa5\xbd\nWorld\n\n"
            "2\n00:00:09,000 --> 00:00:12,000\nTwo\n\n"
            "3\n00:00:13,000 --> 00:00:14,500\nThree\n\n");
    }

    QString video = write(QStringLiteral("电影.mp4"), "not played by the fake");
    QString subtitle = write(QStringLiteral("字幕.srt"), sample());
    QString target = path(QStringLiteral("调校后.srt"));
    QPointer<QWidget> next;

    FrmSrtSync_load* loadWindow() {
        return new FrmSrtSync_load(services, [this](QWidget* w) {
            next = w;
            w->show();
        });
    }

    // Fills the load window's boxes and presses 下一步.
    void fillAndNext(QWidget& load, const QString& media, const QString& sub, const QString& save) {
        edit(load, "TxtFile")->setText(media);
        edit(load, "TxtFileSrt")->setText(sub);
        edit(load, "TxtSave")->setText(save);
        click(load, "CmdNext");
    }

    // The adjustment window on the sample, opened straight (not through the load window).
    FrmSrtSync* adjustWindow(const QString& sub = {}) {
        Adjust::AdjustSession session;
        QString error;
        if (!session.open(sub.isEmpty() ? subtitle : sub, &error)) qFatal("sample does not open");
        return new FrmSrtSync(services, video, target, std::move(session));
    }

    FakeMediaPlayer* player() const { return media.last(); }

    // 字幕调校 from the main window: the load window, or the work an earlier run left.
    QWidget* openFromMenu() {
        return openAdjustment(
            services,
            [this](QWidget* w) {
                next = w;
                w->show();
            },
            nullptr);
    }
    // The crash journal's bytes, "(none)" when there is none.
    QByteArray journalBytes() const {
        const QString path = folder.filePath(QStringLiteral("srtsync.tmp"));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
};

// One frame of the window's frame driver, as the media stands now.
inline void frame(QWidget& window) {
    FrameTicker::find(&window)->requestFrame();
    QCoreApplication::processEvents();
}

// The buttons and labels of a window whose caption is wider than the control.
inline QStringList captionsTooWide(QWidget& window) {
    QStringList names;
    for (QWidget* c : window.findChildren<QWidget*>()) {
        QString text;
        int room = c->width();
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            text = b->text();
            // the button's margin and frame, as the style draws them
            room -= b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                    2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        }
        if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
        if (!text.isEmpty() && c->fontMetrics().horizontalAdvance(text) > room) names << c->objectName();
    }
    return names;
}
