/*
 * Builds the window that takes an LRC file, an output folder, a name prefix and a duration, and
 * passes them to runLrcDivide. The text boxes hold all the working state: a change of the input
 * path refills folder and prefix through inputChanged, and start reads the boxes only when
 * clicked. A refused run leaves the window open, while the other two results show their message
 * and go through closeAndEnd, which closes the window before calling the hook given to the
 * constructor.
 */
#include "tools/ui/frmlrcdivide.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/numbers.h"
#include "common/settingsstore.h"
#include "tools/lrcdivide.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/preferences.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/controls.h"
#include "uikit/widgets/filedialogs.h"

namespace {

const QString kLrcFilter = QStringLiteral("LRC歌词文件 (*.lrc)|*.lrc");

}  // namespace

FrmLrcDivide::FrmLrcDivide(Services& services, std::function<void()> endProgram, QWidget* parent)
    : LrcToolWindow(services, QStringLiteral("FrmLrcDivide"), QStringLiteral("LRC歌词分割 -  Tonvelle"), 8235,
                    4860, parent),
      m_endProgram(std::move(endProgram)) {
    title(QStringLiteral("LRC歌词分割工具"), twipsRect(240, 360, 7935, 375), 15.75, true);
    label("LblInTip", QStringLiteral("LRC文件输入"), twipsRect(240, 960, 0, 0), 12);
    m_text1 = pathBox("Text1", twipsRect(720, 1320, 6015, 375));
    auto* file1 = button("CmdFile1", QStringLiteral("浏览..."), twipsRect(6960, 1320, 975, 375));
    label("LblOutTip", QStringLiteral("输出文件路径"), twipsRect(240, 1920, 0, 0), 12);
    m_savePath = lineEdit("TxtSavePath", twipsRect(720, 2280, 6015, 375));
    auto* savePath = button("CmdSavePath", QStringLiteral("浏览..."), twipsRect(6960, 2280, 975, 375));
    label("LblPrefixTip", QStringLiteral("文件名前缀"), twipsRect(240, 2955, 0, 0), 12);
    m_prefix = lineEdit("TxtNamePrefix", twipsRect(1680, 2900, 6015, 375));
    label("LblOpt", QStringLiteral("目标分割时长 （即每段文件的长度）"), twipsRect(240, 3480, 0, 0), 12);

    const QFont numberFont = Kit::font(QStringLiteral("宋体"), 10.5, QFont::Bold);
    // Makes one number box with its unit label. Boxes are 495 twips wide and the label starts 510
    // from the box's left edge, leaving a gap of 15: the hour box at 4320 ends at 4815 and its
    // label starts at 4830.
    auto timeBox = [&](const char* name, const char* unitName, const QString& unit, const QString& value,
                       int left) {
        QLineEdit* box = numberBox(name, twipsRect(left, 3420, 495, 375));
        box->setText(value);
        box->setAlignment(Qt::AlignRight);
        box->setFont(numberFont);
        // White like the other labels: black cannot be read on the dark picture.
        label(unitName, unit, twipsRect(left + 510, 3480, 0, 0));
        return box;
    };
    m_hour = timeBox("TxtHour", "LblHour", QStringLiteral("小时"), QStringLiteral("0"), 4320);
    m_min = timeBox("TxtMin", "LblMin", QStringLiteral("分"), QStringLiteral("30"), 5640);
    m_sec = timeBox("TxtSec", "LblSec", QStringLiteral("秒"), QStringLiteral("0"), 6840);

    auto* startButton = button("CmdStart", QStringLiteral("开始分割"), twipsRect(2160, 4080, 1215, 495));
    returnButton(twipsRect(4560, 4080, 1215, 495));

    connect(m_text1, &QLineEdit::textChanged, this, &FrmLrcDivide::inputChanged);
    connect(file1, &QPushButton::clicked, this, &FrmLrcDivide::browseInput);
    connect(savePath, &QPushButton::clicked, this, &FrmLrcDivide::browseFolder);
    connect(startButton, &QPushButton::clicked, this, &FrmLrcDivide::start);

    const SettingsStore& store = m_services.settings;
    // Runs after the defaults 0, 30 and 0 are in the boxes, so a key with nothing stored keeps its
    // default: on a first start the duration is 30 minutes.
    for (auto [box, key] :
         {std::pair{m_hour, SettingsKeys::LrcDivideHour}, std::pair{m_min, SettingsKeys::LrcDivideMinute},
          std::pair{m_sec, SettingsKeys::LrcDivideSecond}}) {
        const QString stored = readIni(store, key);
        if (!stored.isEmpty()) box->setText(stored);
    }
}

void FrmLrcDivide::saveSettings() {
    SettingsStore& store = m_services.settings;
    // The boxes are stored as text, exactly as they stand; they become numbers only in start.
    writeIni(store, SettingsKeys::LrcDivideHour, m_hour->text());
    writeIni(store, SettingsKeys::LrcDivideMinute, m_min->text());
    writeIni(store, SettingsKeys::LrcDivideSecond, m_sec->text());
}

void FrmLrcDivide::inputChanged(const QString& text) {
    // This slot runs on each change of the text, so the cursor goes to the end after an edit in
    // the middle as well.
    m_text1->setCursorPosition(int(text.size()));
    QString folder;
    QString prefix;
    // When no fields can be derived from the input, folder and prefix keep what they held;
    // otherwise both are overwritten, including values the user entered by hand.
    if (!lrcDivideFieldsFromInput(text, &folder, &prefix)) return;
    m_savePath->setText(folder);
    m_prefix->setText(prefix);
    m_prefix->setCursorPosition(int(prefix.size()));
}

void FrmLrcDivide::browseInput() {
    const QString file = Kit::FileDialogs(m_services, this, SettingsKeys::FolderLyrics)
                             .openFile(QStringLiteral("打开"), kLrcFilter, m_text1->text());
    // Setting the text emits textChanged when it differs, so inputChanged fills in folder and
    // prefix without a call from here.
    if (!file.isEmpty()) m_text1->setText(file);
}

void FrmLrcDivide::browseFolder() {
    const QString folder = Kit::FileDialogs(m_services, this, SettingsKeys::FolderOutput)
                               .browseForFolder(QStringLiteral("请选择文件保存目录..."), m_savePath->text());
    if (folder.isEmpty()) return;
    // The folder box gets a path ending in exactly the separator it needs: "/out" becomes "/out/",
    // while "/" stays as it is.
    m_savePath->setText(folder.endsWith(u'/') ? folder : folder + u'/');
}

void FrmLrcDivide::start() {
    LrcDivideParams params;
    params.inputPath = m_text1->text();
    params.folder = m_savePath->text();
    params.prefix = m_prefix->text();
    params.hours = Numbers::leadingNumber(m_hour->text());
    params.minutes = Numbers::leadingNumber(m_min->text());
    params.seconds = Numbers::leadingNumber(m_sec->text());
    params.encoding = m_services.prefs.outputEncoding();
    const LrcToolOutcome outcome = runLrcDivide(params);
    switch (outcome.result) {
        case LrcToolOutcome::Result::Refused:
            m_services.dialogs.warn(this, outcome.message);
            // Returns instead of breaking, so closeAndEnd is skipped and the entered values can be
            // corrected and started again.
            return;
        case LrcToolOutcome::Result::Succeeded:
            m_services.dialogs.messageBox(this, outcome.message, DialogService::Icon::Information,
                                          DialogService::Buttons::Ok);
            break;
        case LrcToolOutcome::Result::Failed:
            m_services.dialogs.warn(this, outcome.message);
            break;
    }
    closeAndEnd();
}

void FrmLrcDivide::closeAndEnd() {
    // Closing stores the settings; this object is deleted only once control is back in the
    // event loop, so the hook is still ours to call.
    const std::function<void()> endProgram = m_endProgram;
    close();
    // Calling an empty std::function throws, so a window built without a hook just closes.
    if (endProgram) endProgram();
}
