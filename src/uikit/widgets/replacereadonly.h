#pragma once

#include <QString>

class DialogService;
class QWidget;

namespace Kit {

// A save is about to replace path. A file the user made read-only (0444) is there to be kept:
// the save would quietly take its place (the folder allows it), so the user is asked first
// ("文件“name”是只读的，确定要替换它吗？"). True when there is nothing to ask about or the answer
// is Yes. Read-only means by the permission bits of the class we fall in (owner, group,
// others), also for root, who could write anything.
bool mayReplaceReadOnly(DialogService& dialogs, QWidget* owner, const QString& path);

// The question asked, for tests.
QString readOnlyQuestion(const QString& path);

}  // namespace Kit
