#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Messages and questions of the subtitle adjustment, word for word as the windows show them.
namespace Adjust::Text {

inline const QString kErrorTitle = QStringLiteral("错误！");

inline const QString kSrtReadError = QStringLiteral("SRT源文件格式错误！");
inline const QString kSsaReadError = QStringLiteral("SSA源文件格式错误！");
inline const QString kSrtWriteError = QStringLiteral("SRT文件写入错误！");
inline const QString kSsaWriteError = QStringLiteral("SSA文件写入错误！");
inline const QString kEmptySubtitle = QStringLiteral("字幕文件中没有字幕！");

inline const QString kFillAll = QStringLiteral("请填写完整后再进入下一步");
inline const QString kSameAsSource = QStringLiteral("目标文件不能与源文件相同，请重新选择保存位置");
inline const QString kOverwriteQuestion = QStringLiteral("目标文件已存在，是否覆盖？");
inline const QString kNotSubtitle = QStringLiteral("请选择一个字幕文件！");
inline const QString kTargetNotWritable = QStringLiteral("目标文件所在目录不可写，请重新选择保存位置");

// Four lines, shown with the information icon and Yes/No/Cancel.
inline const QString kOverlapQuestion = QStringLiteral(
    "有字幕重叠现象，请选择处理方式：\n选[是]:保留靠前字幕的时间,靠后字幕顺延0.01s\n"
    "选[否]:保留靠后字幕时间,靠前字幕提前结束\n选[取消]:保持重叠,不做操作");
inline const QString kSaved = QStringLiteral("调校后的字幕保存成功！");
inline const QString kAbandonQuestion = QStringLiteral("您确认要放弃调校字幕么？");
inline const QString kJumpTitle = QStringLiteral("跳转到");

// Carrying on after a crash (the journal srtsync.tmp). Each refusal keeps the journal.
inline const QString kWorkKept = QStringLiteral("上次未完成的工作仍然保留。");
inline QString mediaGone(const QString& media) {
    return QStringLiteral("找不到视频/音频文件 %1，无法继续上次的工作。\n").arg(media) + kWorkKept;
}
inline QString subtitleGone(const QString& subtitle) {
    return QStringLiteral("找不到字幕文件 %1，无法继续上次的工作。\n").arg(subtitle) + kWorkKept;
}
inline QString subtitleChanged(const QString& subtitle) {
    return QStringLiteral("字幕文件 %1 在上次调校之后被修改过，无法继续上次的工作。\n").arg(subtitle) +
           kWorkKept;
}
inline QString subtitleUnreadable(const QString& readerMessage) {
    return readerMessage + QStringLiteral("\n无法继续上次的工作。") + kWorkKept;
}
inline QString journalDamaged(const QString& name) {
    return QStringLiteral("程序文件 %1 已损坏，无法继续上次的工作！").arg(name);
}
inline QString journalNotWritten(const QString& name, const QString& reason) {
    return QStringLiteral("程序文件 %1 无法写入（%2），程序意外退出时最近的改动将无法恢复！")
        .arg(name, reason);
}

// "调校后的字幕保存成功！", a line break, the target path.
inline QString savedMessage(const QString& target) {
    return kSaved + u'\n' + target;
}

// Said after a save whose overlap pass had to end lines at their start: "第 3、7 条字幕处理重叠后
// 终止时间早于起始时间，已改为与起始时间相同，请检查。"
inline QString clampedMessage(const QList<int>& lines) {
    QStringList numbers;
    for (int n : lines)
        numbers << QString::number(n);
    return QStringLiteral("第 %1 条字幕处理重叠后终止时间早于起始时间，已改为与起始时间相同，请检查。")
        .arg(numbers.join(QStringLiteral("、")));
}

// "请输入要跳转到的字幕编号 (1-<lineCount>)"
inline QString jumpPrompt(int lineCount) {
    return QStringLiteral("请输入要跳转到的字幕编号 (1-") + QString::number(lineCount) + u')';
}

}  // namespace Adjust::Text
