#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "common/textfile.h"
#include "convert/convertsettings.h"
#include "convert/driver.h"
#include "convert/formattable.h"
#include "convert/ui/othertargets.h"
#include "uikit/widgets/controls.h"

// What the two conversion windows share beyond the kit: the option controls and their texts.
namespace ConvertControls {

// Texts both conversion windows show.
inline const QString kHeaderOn = QStringLiteral("保留曲名等文件头信息");
inline const QString kHeaderOff = QStringLiteral("不保留曲名等文件头信息");
inline const QString kOffsetOn = QStringLiteral("保留偏移量");
inline const QString kOffsetOff = QStringLiteral("不保留偏移量");
inline const QString kChineseCaption = QStringLiteral("简繁转换");
// The open dialog's filter for sources.
inline const QString kSourceFilter = Formats::sourceFilter();

// The option controls kept in user.ini, placed by each window: the two number boxes, the two
// toggles and the Simplified <-> Traditional choice (CboChinese).
struct OptionControls {
    QLineEdit* lastLine = nullptr;
    QLineEdit* frame = nullptr;
    QPushButton* header = nullptr;
    QPushButton* offset = nullptr;
    QComboBox* chinese = nullptr;

    void build(QWidget* parent, QRect lastLineRect, QRect frameRect, QRect headerRect, QRect offsetRect,
               QRect chineseRect);
    void show(const ConvertSettings& s);
    ConvertSettings settings() const;
    // Copies what these controls hold into options; the encodings and the SMI settings are the
    // window's to fill.
    void fill(OptionInput& options) const;
};

// The Convert section of user.ini into a window's option controls and word choices, and back.
void loadSettings(const SettingsStore& store, OptionControls& options, OtherTargets& other);
void saveSettings(SettingsStore& store, const OptionControls& options, const OtherTargets& other);

// The choice of the sources' encoding: 自动, GB18030, Big5, UTF-8, UTF-16 (CboSourceEncoding).
QComboBox* addSourceEncodingChoice(QWidget* parent, QRect rect);
TextFile::SourceEncoding chosenSourceEncoding(const QComboBox* choice);

// The window's message after a run: text, then the count of characters written as "?" when
// there were any.
QString withUnencodableNotice(const QString& text, qsizetype unencodable);
// The same for lines whose negative times were settled (moved to 0:00 or dropped).
// text and, one line each, what the conversion left out or made up (word times, translations).
QString withNotices(const QString& text, const QStringList& notices);
QString withNegativeTimesNotice(const QString& text, int movedToZero, int droppedBeforeZero);

}  // namespace ConvertControls
