/*
 * Collects two paths and an odd/even choice in a window and hands them to runLrcJoin. The base
 * class receives the fixed kLayout at construction, and the overridden hooks check, run and
 * saveSettings get the paths as arguments. The one state kept here is the toggle m_chkbl: the
 * constructor loads it from the settings, run reads it afresh and saveSettings stores it.
 */
#include "tools/ui/frmlrcadjust.h"

#include <QPushButton>

#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "common/settingsstore.h"
#include "tools/lrcjoin.h"

namespace {

// clang-format off
const LrcInOutWindow::Layout kLayout{
    {2040, 300, 3495, 375}, 15.75,
    {120, 960}, {1440, 840, 4575, 375}, {6240, 840, 1095, 375},
    {120, 1560}, {1440, 1500, 4575, 375}, {6240, 1500, 1095, 375},
    {120, 2200, 1215, 255}, {5040, 2160, 2415, 255},
    {2400, 2760}, {4320, 2760}, QStringLiteral("开始")};
// clang-format on

}  // namespace

FrmLrcAdjust::FrmLrcAdjust(Services& services, QWidget* parent)
    : LrcInOutWindow(services, QStringLiteral("FrmLrcAdjust"), QStringLiteral("LRC双行合一 - Tonvelle"),
                     QStringLiteral("LRC调整工具 - 双行合一"), QSize(7680, 3495), kLayout, parent) {
    m_chkbl = toggle("Chkbl", QStringLiteral("以奇数行为基准合并"), QStringLiteral("以偶数行为基准合并"),
                     twipsRect(1440, 2100, 3015, 375));
    // Only a flag of exactly 1 checks the toggle; 0 or another number leaves it unchecked, with
    // odd lines as the base.
    m_chkbl->setChecked(readFlag(m_services.settings, SettingsKeys::Lrc2to1Even) == 1);
}

void FrmLrcAdjust::saveSettings() {
    writeIni(m_services.settings, SettingsKeys::Lrc2to1Even,
             QString::fromLatin1(m_chkbl->isChecked() ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff));
}

QString FrmLrcAdjust::check(const QString& input, const QString& output) {
    return checkLrcPaths(input, output);
}

LrcToolOutcome FrmLrcAdjust::run(const QString& input, const QString& output) {
    LrcJoinParams params;
    params.inputPath = input;
    params.outputPath = output;
    params.even = m_chkbl->isChecked();
    params.encoding = m_services.prefs.outputEncoding();
    return runLrcJoin(params);
}
