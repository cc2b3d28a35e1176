#include "uikit/timing/waveformpanel.h"

#include <QCheckBox>
#include <QWidget>

#include "common/settingsstore.h"
#include "uikit/timing/waveformstrip.h"

namespace {
constexpr int kMargin = 8;
const QString kSection = QStringLiteral("Waveform");
}  // namespace

WaveformPanel::WaveformPanel(QWidget* window, PeaksFactory* factory, SettingsStore& settings,
                             MediaPlayer* player, std::function<QString(double)> format)
    : QObject(window), m_window(window), m_factory(factory), m_settings(settings) {
    if (!factory) return;
    m_clientHeight = window->height();
    m_fixedSize = window->minimumSize() == window->maximumSize();
    const int width = window->width();

    m_toggle = new QCheckBox(QStringLiteral("显示波形"), window);
    m_toggle->setObjectName(QStringLiteral("ChkWave"));
    m_toggle->setGeometry(kMargin, m_clientHeight + 2, std::max(120, m_toggle->sizeHint().width()),
                          kSwitchRow - 4);
    m_strip = new WaveformStrip(window);
    m_strip->setGeometry(kMargin, m_clientHeight + kSwitchRow, width - 2 * kMargin, WaveformStrip::kHeight);
    m_strip->setPlayer(player);
    m_strip->setTimeFormat(std::move(format));

    // Shown unless the user hid it in this window before ("2", as flags are kept).
    const bool shown =
        settings.readIni(kSection, window->objectName()) != QLatin1String(SettingsKeys::kFlagOff);
    m_toggle->setChecked(shown);
    setShown(shown);
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        setShown(on);
        m_settings.writeIni(kSection, m_window->objectName(),
                            QString::fromLatin1(on ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff));
    });
}

bool WaveformPanel::shown() const {
    return m_toggle && m_toggle->isChecked();
}

void WaveformPanel::setShown(bool shown) {
    m_strip->setVisible(shown);
    // A fixed-size window gives the strip's room back; a resizable one keeps its band, since the
    // proportional layout scales every control from the size the window first had.
    const int height =
        m_clientHeight + kSwitchRow + (shown || !m_fixedSize ? WaveformStrip::kHeight + kMargin : 0);
    if (m_fixedSize)
        m_window->setFixedSize(m_window->width(), height);
    else if (m_window->height() < height)
        m_window->resize(m_window->width(), height);
}

void WaveformPanel::open(const QString& path) {
    if (m_factory && !path.isEmpty()) m_strip->open(*m_factory, path);
}
