/*
 * Asks before a save replaces a regular file whose permission bits deny us writing; other paths
 * pass without a question.
 */
#include "uikit/widgets/replacereadonly.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include "uikit/services/dialogservice.h"

namespace Kit {
namespace {

bool readOnlyForUs(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The first class that matches decides alone: our own file with mode 0464 counts as read-only,
    // although its group may write.
    if (st.st_uid == ::geteuid()) return !(st.st_mode & S_IWUSR);
    if (st.st_gid == ::getegid()) return !(st.st_mode & S_IWGRP);
    return !(st.st_mode & S_IWOTH);
}

}  // namespace

QString readOnlyQuestion(const QString& path) {
    return QStringLiteral("文件“%1”是只读的，确定要替换它吗？").arg(path.section(u'/', -1));
}

bool mayReplaceReadOnly(DialogService& dialogs, QWidget* owner, const QString& path) {
    if (!readOnlyForUs(path)) return true;
    return dialogs.messageBox(owner, readOnlyQuestion(path), DialogService::Icon::Warning,
                              DialogService::Buttons::YesNo) == DialogService::Yes;
}

}  // namespace Kit
