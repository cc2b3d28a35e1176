/*
 * Decides whether the load window may go on, from the three paths and what the file system reports
 * of them. checkNext() runs its tests in order and stops at the first that fails.
 */
#include "adjust/adjustload.h"

#include <QDir>
#include <QFileInfo>

#include "adjust/adjustmessages.h"

namespace Adjust {

namespace {

// The same file named twice: equal ignoring case (as the subtitle formats' home systems
// compare names), also when one is written relative or through a link.
bool sameFile(const QString& a, const QString& b) {
    if (a.toLower() == b.toLower()) return true;
    const QFileInfo fa(a), fb(b);
    if (QDir::cleanPath(fa.absoluteFilePath()).toLower() == QDir::cleanPath(fb.absoluteFilePath()).toLower())
        return true;
    // canonicalFilePath() is empty for a file that does not exist; without the isEmpty() test two
    // missing files would pass as the same one.
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

bool isSubtitlePath(const QString& path) {
    const QString ext = path.right(3).toLower();
    return ext == u"srt" || ext == u"ssa" || ext == u"ass" || ext == u"utf";
}

NextCheck stop(const QString& message) {
    return {false, message};
}

}  // namespace

bool targetWritable(const QString& path) {
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) return false;
    // exists() follows links, so isSymLink() is needed to catch a dangling one, which isFile()
    // then refuses.
    if (info.exists() || info.isSymLink()) return info.isFile() && info.isWritable();
    return true;
}

NextCheck checkNext(const QString& media, const QString& subtitle, const QString& target,
                    const std::function<bool()>& confirmOverwrite) {
    if (media.isEmpty() || subtitle.isEmpty() || target.isEmpty()) return stop(Text::kFillAll);
    // Tested before the overwrite question, so nobody is asked to overwrite the subtitle being
    // adjusted.
    if (sameFile(target, subtitle)) return stop(Text::kSameAsSource);
    // A missing callback counts as No.
    if (QFileInfo::exists(target) && !(confirmOverwrite && confirmOverwrite())) return stop(QString());
    if (!isSubtitlePath(subtitle)) return stop(Text::kNotSubtitle);
    if (!targetWritable(target)) return stop(Text::kTargetNotWritable);
    return {true, QString()};
}

}  // namespace Adjust
