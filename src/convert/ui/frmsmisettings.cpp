/*
 * Lets the user pick the font and three colours for SMI output, and hands those values to whoever
 * writes the next file. One shared window holds them: each choice goes into its own copy at once
 * and only a close or a reset writes them to the settings store. Closing also destroys the window,
 * which empties the shared pointer, so the next reader or the next opening loads from the store
 * again. Hiding does neither, so a hidden window still decides the values.
 */
#include "convert/ui/frmsmisettings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "common/settingsstore.h"
#include "convert/smisettings.h"
#include "uikit/services/dialogservice.h"
#include "uikit/services/services.h"
#include "uikit/twips.h"
#include "uikit/widgets/backdrop.h"

namespace {

// The QPointer turns null by itself when the window is deleted after a close, so no code here has
// to clear it and a dangling window is never returned.
QPointer<FrmSmiSettings>& shared() {
    static QPointer<FrmSmiSettings> window;
    return window;
}

// Pointers to members let one index choose the colour field. The order must match the rows table
// in the constructor, since index i also picks m_cmdColor[i].
QString SmiSettings::*const kColours[3] = {&SmiSettings::color1, &SmiSettings::color2, &SmiSettings::color3};

// The platform colour number 0x00BBGGRR as a colour.
QColor faceColour(qint64 bgr) {
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the 24th
    // are masked away.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void setFace(QPushButton* button, const QColor& colour) {
    button->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid #404040;").arg(colour.name()));
    // Keeps the colour as a value on the button, readable without parsing the style sheet.
    button->setProperty("faceColor", colour);
}

// T needs a (text, parent) constructor, as QLabel and QPushButton have. The parent owns the
// result, so callers need not delete it.
template <typename T>
T* place(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* w = new T(text, parent);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(rect);
    w->setFont(QFont(QStringLiteral("宋体"), 10.5));
    return w;
}

}  // namespace

FrmSmiSettings::FrmSmiSettings(Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_services(services),
      m_values(loadSmiSettings(services.settings)) {
    setObjectName(QStringLiteral("FrmSmiSettings"));
    setWindowTitle(QStringLiteral("SMI格式设置 - Tonvelle"));
    setFixedSize(twips(5865), twips(3465));
    // Makes a close delete the window; shared() and valuesInForce() depend on this to fall back to
    // the stored settings.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* title =
        place<QLabel>(this, "LblTitle", QStringLiteral("ＳＭＩ 转换选项"), twipsRect(1680, 345, 4335, 495));
    title->setFont(QFont(QStringLiteral("宋体"), 12, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);

    auto* setFont =
        place<QPushButton>(this, "CmdSetFont", QStringLiteral("选择字体"), twipsRect(1800, 840, 1095, 495));
    m_lblFont = place<QLabel>(this, "LblFont", QString(), twipsRect(3120, 960, 2895, 375));

    struct ColourRow {
        const char* label;
        const char* button;
        const char* caption;
        const char* tip;
        int labelLeft;
    };
    const ColourRow rows[3] = {
        {"LblC1", "CmdColor1", "高亮颜色", "当歌词亮起时的颜色", 1800},
        {"LblC2", "CmdColor2", "低亮颜色", "当歌词没有唱到时的颜色（仅对双行SMI有效）", 3240},
        {"LblC3", "CmdColor3", "背景颜色", "", 4680},
    };
    for (int i = 0; i < 3; ++i) {
        const ColourRow& row = rows[i];
        place<QLabel>(this, row.label, QString::fromUtf8(row.caption),
                      twipsRect(row.labelLeft, 1560, 1095, 300));
        m_cmdColor[i] =
            place<QPushButton>(this, row.button, QString(), twipsRect(row.labelLeft + 120, 1920, 855, 375));
        m_cmdColor[i]->setToolTip(QString::fromUtf8(row.tip));
        // i is captured by value, because the click comes long after the loop variable is gone.
        connect(m_cmdColor[i], &QPushButton::clicked, this, [this, i] { chooseColor(i); });
    }

    auto* ok = place<QPushButton>(this, "CmdOK", QStringLiteral("确定"), twipsRect(2400, 2640, 975, 495));
    auto* resetButton =
        place<QPushButton>(this, "CmdReset", QStringLiteral("重置"), twipsRect(3960, 2640, 975, 495));
    for (QPushButton* b : {ok, resetButton})
        b->setStyleSheet(QStringLiteral("background-color: #e8eef8; border: 1px solid #6070a0;"));

    connect(setFont, &QPushButton::clicked, this, &FrmSmiSettings::chooseFont);
    // hide() sends no close event, so nothing is saved or deleted here and the chosen values stay
    // in force.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    connect(resetButton, &QPushButton::clicked, this, &FrmSmiSettings::reset);

    // Has to come last: it writes to the font label and all three colour buttons, which must exist
    // by then.
    loadValues();
}

FrmSmiSettings* FrmSmiSettings::showBeside(Services& services, QWidget* owner) {
    QPointer<FrmSmiSettings>& window = shared();
    if (!window) {
        window = new FrmSmiSettings(services);
        // Only a new window is placed, 8 pixels right of the owner's frame. One shown again stays
        // where the user left it.
        if (owner) window->move(owner->frameGeometry().topRight() + QPoint(8, 0));
    } else {
        // Refreshes the controls from m_values, not from the store, so choices made before the
        // window was hidden survive.
        window->loadValues();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

FrmSmiSettings* FrmSmiSettings::current() {
    return shared();
}

void FrmSmiSettings::loadValues() {
    const SmiSettings& s = m_values;
    m_lblFont->setText(s.fontSummary());
    // Colours are stored as text. If the formatted text is no number, toLongLong() yields 0 and
    // the button turns black.
    for (int i = 0; i < 3; ++i)
        setFace(m_cmdColor[i], faceColour(FormatNumberString(s.*kColours[i]).toLongLong()));
}

void FrmSmiSettings::chooseFont() {
    SmiSettings& s = m_values;
    const DialogService::Font preset{s.fontName, s.fontSize.toDouble(), s.bold(), s.italic()};
    // A cancel hands the preset back, which leaves everything as it was.
    const DialogService::Font chosen = m_services.dialogs.chooseFont(this, preset, true);
    // Without a font name nothing is changed, not even size or style.
    if (chosen.name.isEmpty()) return;
    s.fontName = chosen.name;
    s.fontSize = singleText(chosen.size);
    s.fontBold = chosen.bold ? QStringLiteral("1") : QStringLiteral("0");
    s.fontItalic = chosen.italic ? QStringLiteral("1") : QStringLiteral("0");
    m_lblFont->setText(s.fontSummary());
}

void FrmSmiSettings::chooseColor(int which) {
    SmiSettings& s = m_values;
    const quint32 preset = quint32(FormatNumberString(s.*kColours[which]).toLongLong());
    const quint32 chosen = m_services.dialogs.chooseColor(this, preset);
    // Stored as text again, while the button is painted from the number already at hand. The store
    // is untouched until the window closes or is reset.
    s.*kColours[which] = FormatRGBString(chosen);
    setFace(m_cmdColor[which], faceColour(chosen));
}

// Unlike a single choice, a reset is saved at once, so the old stored values are gone even before
// the window closes.
void FrmSmiSettings::reset() {
    m_values = SmiSettings();
    saveSmiSettings(m_values, m_services.settings);
    loadValues();
}

SmiSettings FrmSmiSettings::valuesInForce(const Services& services) {
    // Visibility does not matter here. The caller gets a copy, so later edits in the window do not
    // alter a conversion that already took its values.
    if (const FrmSmiSettings* window = shared()) return window->m_values;
    return loadSmiSettings(services.settings);
}

void FrmSmiSettings::closeEvent(QCloseEvent* event) {
    // The next use reads user.ini again.
    saveSmiSettings(m_values, m_services.settings);
    // Accepting lets the close proceed to the deletion, so the values must have been saved before
    // this.
    event->accept();
}

void FrmSmiSettings::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, width(), height());
    sky.setColorAt(0, QColor(0xdd, 0xe8, 0xf6));
    sky.setColorAt(1, QColor(0x9c, 0xb8, 0xdf));
    painter.fillRect(rect(), sky);
}
