/*
 * Adds a waveform strip below a timing window's controls, with a switch to show it and, on
 * request, one for snapping marks. A second strip lies over the player's picture and draws the
 * peaks the first one loads, so open() loads a file only once. The switches keep their state in
 * the settings under keys made from the window's object name. Without a peaks factory nothing is
 * built, and the public calls do nothing or return their input.
 */
#include "uikit/timing/waveformpanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QMimeDatabase>
#include <QWidget>

#include "common/settingsstore.h"

namespace {
constexpr int kMargin = 8;
const QString kSection = QStringLiteral("Waveform");
}  // namespace

WaveformPanel::WaveformPanel(QWidget* window, PeaksFactory* factory, SettingsStore& settings,
                             MediaPlayer& player, const MediaClock& clock,
                             std::function<QString(double)> format)
    : QObject(window), m_window(window), m_factory(factory), m_settings(settings) {
    if (!factory) return;
    // The decoder's libraries load while the window comes up, not when its song is opened.
    factory->prepare();
    // The height before any strip is added; every later height and position is counted from it.
    // The window needs its object name and its size, fixed or not, before the panel is built.
    m_clientHeight = window->height();
    m_fixedSize = window->minimumSize() == window->maximumSize();
    const int width = window->width();

    m_strip = new WaveformStrip(window);
    // The strip keeps 8 pixels free on each side: a window 600 wide gets one of 584.
    m_strip->setGeometry(kMargin, m_clientHeight + kSwitchRow, width - 2 * kMargin, WaveformStrip::kHeight);
    m_strip->setMedia(&player, &clock);
    m_strip->setTimeFormat(std::move(format));

    // Comes after the strip is made, because the overlay borrows its peaks.
    addPictureWave(player, clock);

    m_toggle = addSwitch("ChkWave", QStringLiteral("显示波形"), kMargin, window->objectName(), true);
    // Called directly since the switch is not connected yet, and the window must get its height
    // even when the strip starts hidden.
    setShown(m_toggle->isChecked());
    connect(m_toggle, &QCheckBox::toggled, this, &WaveformPanel::setShown);
}

QCheckBox* WaveformPanel::addSwitch(const char* name, const QString& caption, int left, const QString& key,
                                    bool on) {
    auto* box = new QCheckBox(caption, m_window);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, m_clientHeight + 2, std::max(120, box->sizeHint().width()), kSwitchRow - 4);
    // As the user left it in this window before ("1" / "2", as flags are kept).
    const QString kept = m_settings.readIni(kSection, key);
    // With nothing stored the default on applies; any stored value but the off flag counts as on.
    // The state is set before the connection below, so restoring it writes nothing back.
    box->setChecked(kept.isEmpty() ? on : kept != QLatin1String(SettingsKeys::kFlagOff));
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
        m_settings.writeIni(kSection, key,
                            QString::fromLatin1(on ? SettingsKeys::kFlagOn : SettingsKeys::kFlagOff));
    });
    return box;
}

void WaveformPanel::addSnapSwitch() {
    // A second call, or one without a strip, changes nothing. Only windows that call this get an
    // editable strip.
    if (!m_strip || m_snap) return;
    m_snap = addSwitch("ChkSnap", QStringLiteral("吸附到静音边缘"), m_toggle->geometry().right() + kMargin,
                       m_window->objectName() + QStringLiteral("Snap"), false);
    m_strip->setEditable(true);
    m_strip->setSnapping(m_snap->isChecked());
    connect(m_snap, &QCheckBox::toggled, m_strip, &WaveformStrip::setSnapping);
}

// Marks pass through unchanged while snapping is off or no strip exists.
double WaveformPanel::snapped(double seconds) const {
    return m_strip && m_strip->snapping() ? m_strip->peaks().snapToEdge(seconds) : seconds;
}

bool WaveformPanel::shown() const {
    return m_toggle && m_toggle->isChecked();
}

// Needs m_strip, so it is reached only from the constructor and the switch. The height is worked
// out afresh from m_clientHeight, so repeated toggling does not add up. A resizable window only
// ever grows here: one the user has made taller keeps its size.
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

void WaveformPanel::addPictureWave(MediaPlayer& player, const MediaClock& clock) {
    QWidget* view = player.widget();
    if (!view) return;
    // The player's picture when it names one, else the whole player.
    QWidget* area = view->findChild<QWidget*>(QStringLiteral("Picture"));
    m_pictureArea = area ? area : view;
    m_picture = new WaveformStrip(m_pictureArea);
    m_picture->setObjectName(QStringLiteral("PictureWave"));
    m_picture->setOverview(true);
    m_picture->setMedia(&player, &clock);
    m_picture->showPeaksOf(*m_strip);
    m_picture->setGeometry(m_pictureArea->rect());
    // Stays hidden until open() finds an audio file.
    m_picture->hide();
    // The overlay is in no layout, so the filter below has to refit it whenever the picture
    // changes size.
    m_pictureArea->installEventFilter(this);
}

bool WaveformPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pictureArea && event->type() == QEvent::Resize)
        m_picture->setGeometry(m_pictureArea->rect());
    return QObject::eventFilter(watched, event);
}

void WaveformPanel::showLines(const WaveformStrip::Segment& before, const WaveformStrip::Segment& current,
                              const WaveformStrip::Segment& after) {
    if (!m_strip) return;
    m_strip->setCurrent(current);
    m_strip->setNeighbours(before, after);
}

void WaveformPanel::open(const QString& path) {
    // An empty path leaves the strip and its peaks as they were.
    if (!m_factory || path.isEmpty()) return;
    m_strip->open(*m_factory, path);
    // A song has nothing to show in the picture; a video keeps its picture.
    if (m_picture)
        m_picture->setVisible(
            QMimeDatabase().mimeTypeForFile(path).name().startsWith(QLatin1String("audio/")));
}
