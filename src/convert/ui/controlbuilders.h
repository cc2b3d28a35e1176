#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

// Controls of the conversion windows, placed at fixed geometry and named after their controls.
namespace ConvertControls {

template <typename T>
T* addControl(QWidget* parent, const char* name, QRect rect) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(rect);
    return w;
}

inline QPushButton* addButton(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* b = addControl<QPushButton>(parent, name, rect);
    b->setText(text);
    return b;
}

// A check box drawn as a toggle button; its caption says what the state means.
inline QPushButton* addToggle(QWidget* parent, const char* name, const QString& on, const QString& off,
                              QRect rect) {
    auto* b = addButton(parent, name, on, rect);
    b->setCheckable(true);
    b->setChecked(true);
    QObject::connect(b, &QPushButton::toggled, b,
                     [b, on, off](bool ticked) { b->setText(ticked ? on : off); });
    return b;
}

inline QLineEdit* addNumberBox(QWidget* parent, const char* name, const QString& text, const QString& tip,
                               QRect rect) {
    auto* t = addControl<QLineEdit>(parent, name, rect);
    t->setText(text);
    t->setAlignment(Qt::AlignCenter);
    t->setToolTip(tip);
    // Numbers only; an input method would slip other characters past the key filter.
    t->setAttribute(Qt::WA_InputMethodEnabled, false);
    return t;
}

// Texts both conversion windows show.
inline const QString kHeaderOn = QStringLiteral("保留曲名等文件头信息");
inline const QString kHeaderOff = QStringLiteral("不保留曲名等文件头信息");
inline const QString kOffsetOn = QStringLiteral("保留偏移量");
inline const QString kOffsetOff = QStringLiteral("不保留偏移量");
// The open dialog's filter for sources.
inline const QString kSourceFilter = QStringLiteral(
    "所有支持格式 (*.lrc, *.srt, *.ssa, *.smi, *.ksc, *.snc, *.utf, *.krc, *.qly)|"
    "*.lrc;*.srt;*.ssa;*.smi;*.ksc;*.snc;*.utf;*.krc;*.qly|LRC歌词文件 (*.lrc)|*.lrc|"
    "SRT字幕文件 (*.srt)|*.srt|SSA字幕文件 (*.ssa)|*.ssa|Windows Media Player字幕文件 (*.smi)|*.smi|"
    "小灰熊卡拉OK字幕文件 (*.ksc)|*.ksc|SNC同步字幕文件 (*.snc)|*.snc|"
    "会声会影次标题字幕文件 (*.utf)|*.utf|快乐影音歌词文件 (*.krc)|*.krc|文曲星歌词文件 (*.qly)|*.qly");

}  // namespace ConvertControls
