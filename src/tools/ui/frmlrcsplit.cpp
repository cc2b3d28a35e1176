/*
 * Asks for two paths and a maximum line length, and lets checkLrcSplit and runLrcSplit do the
 * work. Both hooks, check and run, build their parameters through params, which reads the length
 * box and the output encoding at that moment. The length is loaded from the settings in the
 * constructor and stored by saveSettings.
 */
#include "tools/ui/frmlrcsplit.h"

#include <QLabel>
#include <QLineEdit>

#include "common/numbers.h"
#include "common/settingsstore.h"
#include "tools/lrcsplit.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"

namespace {

// clang-format off
const LrcInOutWindow::Layout kLayout{
    {240, 300, 7695, 375}, 15.75,
    {120, 930}, {1440, 840, 5295, 375}, {6960, 840, 1095, 375},
    {120, 1550}, {1440, 1440, 5295, 375}, {6960, 1440, 1095, 375},
    {120, 2160, 1215, 255}, {5640, 2160, 2415, 255},
    {2520, 2640}, {4680, 2640}, QStringLiteral("开始转换")};
// clang-format on

}  // namespace

FrmLrcSplit::FrmLrcSplit(Services& services, QWidget* parent)
    : LrcInOutWindow(services, QStringLiteral("FrmLrcSplit"), QStringLiteral("LRC一行分二 - Tonvelle"),
                     QStringLiteral("LRC 调整工具 - 一行分二"), QSize(8295, 3360), kLayout, parent) {
    QLabel* opt =
        label("LblOpt", QStringLiteral("每行最大字数（大于等于2）"), twipsRect(1440, 2160, 2655, 255));
    opt->setStyleSheet(QStringLiteral("color: black; background: #FFFF80;"));
    m_length = numberBox("TxtLength", twipsRect(4080, 2070, 615, 375));
    m_length->setText(QStringLiteral("15"));
    m_length->setAlignment(Qt::AlignCenter);
    m_length->setFont(Kit::font(QStringLiteral("Times New Roman"), 10.5));
    m_length->setToolTip(QStringLiteral("每个汉字、英文均视作一个字，不分全、半角"));

    const int stored = readFlag(m_services.settings, SettingsKeys::Lrc1to2Length);
    // 0 counts as nothing stored and leaves the default: a stored 20 shows 20, a stored 0 leaves
    // 15.
    if (stored != 0) m_length->setText(QString::number(stored));
}

void FrmLrcSplit::saveSettings() {
    writeIni(m_services.settings, SettingsKeys::Lrc1to2Length, m_length->text());
}

// The single place where the parameters are put together, so that what check examines and what run
// uses cannot drift apart. A new option belongs here, not in either caller.
LrcSplitParams FrmLrcSplit::params(const QString& input, const QString& output) const {
    LrcSplitParams p;
    p.inputPath = input;
    p.outputPath = output;
    p.maxLength = Numbers::leadingNumber(m_length->text());
    p.encoding = m_services.prefs.outputEncoding();
    return p;
}

QString FrmLrcSplit::check(const QString& input, const QString& output) {
    return checkLrcSplit(params(input, output));
}

LrcToolOutcome FrmLrcSplit::run(const QString& input, const QString& output) {
    return runLrcSplit(params(input, output));
}
