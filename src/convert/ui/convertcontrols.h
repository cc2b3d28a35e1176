#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "convert/convertsettings.h"
#include "uikit/widgets/controls.h"

// What the two conversion windows share beyond the kit: the option controls and their texts.
namespace ConvertControls {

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

// The four option controls, placed by each window.
struct OptionControls {
    QLineEdit* lastLine = nullptr;
    QLineEdit* frame = nullptr;
    QPushButton* header = nullptr;
    QPushButton* offset = nullptr;

    void build(QWidget* parent, QRect lastLineRect, QRect frameRect, QRect headerRect, QRect offsetRect) {
        lastLine = numberBox(parent, "TxtLastline", QStringLiteral("5"),
                             QStringLiteral("请输入0~3600之间的数，允许小数"), lastLineRect);
        frame = numberBox(parent, "TxtFrame", QStringLiteral("25"), QStringLiteral("请输入1~30间的整数"),
                          frameRect);
        header = Kit::addToggle(parent, "ChkHeader", kHeaderOn, kHeaderOff, headerRect);
        offset = Kit::addToggle(parent, "ChkOffset", kOffsetOn, kOffsetOff, offsetRect);
    }
    void show(const ConvertSettings& s) {
        lastLine->setText(s.lastLine);
        frame->setText(s.frame);
        header->setChecked(s.keepHeader);
        offset->setChecked(s.keepOffset);
    }
    ConvertSettings settings() const {
        return {lastLine->text(), frame->text(), header->isChecked(), offset->isChecked()};
    }

  private:
    static QLineEdit* numberBox(QWidget* parent, const char* name, const QString& text, const QString& tip,
                                QRect rect) {
        QLineEdit* t = Kit::addNumberBox(parent, name, rect);
        t->setText(text);
        t->setAlignment(Qt::AlignCenter);
        t->setToolTip(tip);
        return t;
    }
};

}  // namespace ConvertControls
