// The timing editor's files: the lyric or subtitle it edits, the song or video it plays, and
// saving to any format of the table.
#include <QFileInfo>

#include "convert/targettypes.h"
#include "editor/editorfiles.h"
#include "editor/ui/editortablemodel.h"
#include "editor/ui/frmeditor.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/mediaplayer.h"
#include "uikit/services/peaks.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/timing/stampkeys.h"
#include "uikit/timing/syllablestrip.h"
#include "uikit/widgets/filedialogs.h"

#include <QTimer>

using Editor::Line;

namespace {

// Pairs of caption and patterns, separated by bars. The extensions appear twice, once to be read
// and once to be matched, so a new one has to go in both places.
const QString kLyricFilter = QStringLiteral(
    "歌词字幕文件 (*.lrc *.srt *.utf *.ssa *.ass *.smi *.sami *.ksc *.krc *.qly *.snc)|"
    "*.lrc;*.srt;*.utf;*.ssa;*.ass;*.smi;*.sami;*.ksc;*.krc;*.qly;*.snc|所有文件 (*)|*");
const QString kMediaFilter = QStringLiteral(
    "音频视频文件 (*.mp3 *.wav *.wma *.ogg *.flac *.m4a *.mp4 *.mkv *.avi *.wmv *.rmvb *.mid)|"
    "*.mp3;*.wav;*.wma;*.ogg;*.flac;*.m4a;*.mp4;*.mkv;*.avi;*.wmv;*.rmvb;*.mid|所有文件 (*)|*");
}  // namespace

// The file is read in full before setLines, so a failed read leaves the current lines, source and
// journal as they were.
bool FrmEditor::openLyric(const QString& path) {
    const Editor::Opened opened = Editor::openFile(path);
    if (!opened.ok) {
        m_services.dialogs.warn(this, opened.error);
        return false;
    }
    setLines(opened.lines, path, 0);
    return true;
}

// Marked unsaved after setLines, which loads new lines. The second refresh is needed because the
// one inside setLines ran before the mark.
void FrmEditor::takeLines(const QList<Line>& lines, const QString& source, int changesBefore) {
    setLines(lines, source, changesBefore);
    m_session.markUnsaved();
    refresh();
}

// The session has to hold the new lines before the journal begins and before the model reads them.
// A journal that cannot be started does not stop the editing: its error only appears in the status
// line.
void FrmEditor::setLines(const QList<Line>& lines, const QString& source, int changesBefore) {
    m_source = source;
    m_session.setLines(lines);
    QString error;
    if (!m_session.beginJournal(source, changesBefore, &error)) m_message = error;
    m_model->reload();
    showOverlay();
    refresh();
}

// The path and the loading state are set before open, because the answer may come during that call
// and would otherwise be overwritten. True therefore means only that loading has not failed so
// far.
bool FrmEditor::openMedia(const QString& path) {
    m_mediaPath = path;
    m_playUntil = -1;
    m_session.mediaLoading();
    m_hotKeys->start();
    m_timerHotkey->start();
    refresh();
    // Answered by mediaLoaded or loadFailed, perhaps before open returns.
    m_player->open(path);
    // Skipped when there is no peaks service or the load has already failed and cleared the path.
    if (m_services.peaks && !m_mediaPath.isEmpty()) m_strip->open(*m_services.peaks, path);
    return !m_mediaPath.isEmpty();
}

void FrmEditor::cmdOpenLyricClick() {
    if (m_session.modified() &&
        m_services.dialogs.messageBox(
            this, QStringLiteral("当前的修改尚未保存，打开新文件将放弃这些修改。\n是否继续？"),
            DialogService::Icon::Question, DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    Kit::FileDialogs files(m_services, this, SettingsKeys::FolderLyrics);
    const QString path = files.openFile(QStringLiteral("打开歌词或字幕"), kLyricFilter, m_source);
    if (!path.isEmpty()) openLyric(path);
}

void FrmEditor::cmdOpenMediaClick() {
    Kit::FileDialogs files(m_services, this, SettingsKeys::FolderMedia);
    const QString path = files.openFile(QStringLiteral("打开歌曲或视频"), kMediaFilter, m_mediaPath);
    if (!path.isEmpty()) openMedia(path);
}

void FrmEditor::cmdSaveClick() {
    if (m_session.lineCount() == 0) return;
    // The type saved last time wins; if its name is not known, the source's path decides.
    int target = Editor::targetNamed(readIni(m_services.settings, Editor::kSaveType));
    if (target < 0) target = Editor::targetForPath(m_source, 1);
    Kit::FileDialogs files(m_services, this, SettingsKeys::FolderLyrics);
    // Only the last suffix is dropped: song.live.srt gives song.live, and the target's extension
    // is added to that.
    const QString proposed = QFileInfo(m_source).completeBaseName();
    QString path = files.saveFile(
        QStringLiteral("保存时间轴"), Editor::saveFilter(target), m_source,
        proposed.isEmpty() ? QString() : proposed + u'.' + TargetTypes::extension(target), true);
    if (path.isEmpty()) return;
    const bool wordTimed = std::any_of(m_session.lines().begin(), m_session.lines().end(),
                                       [](const Line& l) { return !l.syllables.isEmpty(); });
    // The path the user chose can change the type proposed, so the target is worked out again and
    // the extension then made to match it.
    target = Editor::targetForPath(path, target, wordTimed);
    path = Editor::withExtension(path, target);
    // Canonical paths see through links and relative parts. Both files must exist, since the
    // canonical path of a missing file is empty and two missing files would look the same.
    const QFileInfo out(path), in(m_source);
    if (!m_source.isEmpty() && out.exists() && in.exists() &&
        out.canonicalFilePath() == in.canonicalFilePath() &&
        m_services.dialogs.messageBox(
            this, QStringLiteral("这将用编辑后的时间轴替换原文件：\n%1\n是否继续？").arg(path),
            DialogService::Icon::Question, DialogService::Buttons::YesNo) != DialogService::Yes)
        return;
    QString error;
    const QList<Line> lines = m_session.lines();
    const TextFile::OutputEncoding encoding = m_services.prefs.outputEncoding();
    // A failed save returns before markSaved, so the changes still count as unsaved and closing
    // will ask about them.
    const bool saved = m_session.saveThenDiscard(
        [&](QString* why) { return Editor::saveFile(lines, path, target, encoding, why); }, &error);
    if (!saved) {
        m_services.dialogs.warn(this, error);
        return;
    }
    // Remembered only after a successful save, so a failed attempt does not change the type
    // proposed next time.
    writeIni(m_services.settings, Editor::kSaveType, Editor::targetName(target));
    m_session.markSaved();
    // Editing goes on: a fresh journal over what was saved.
    m_session.beginJournal(path);
    m_message = QStringLiteral("已保存：%1").arg(path);
    refresh();
}
