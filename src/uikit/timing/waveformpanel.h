#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "uikit/timing/waveformstrip.h"

class MediaClock;
class MediaPlayer;
class PeaksFactory;
class QCheckBox;
class QWidget;
class SettingsStore;

// A timing window's waveform: a band under its controls holding the switch "显示波形" (ChkWave)
// and the strip (WaveformStrip). The window grows downward by the band and its controls keep
// their places. The switch is kept in user.ini per window. For an audio file a visible player's
// picture area (black and empty otherwise) shows the whole song's waveform with the playhead. Without a peaks
// factory (windows under test that do not ask for one) nothing is added and the window stays as it was.
class WaveformPanel : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSwitchRow = 24;

    // Call after the window has its size and controls, before it is first shown. player: the one
    // a click seeks; clock: the window's media clock (the playhead); format: the window's own
    // time format.
    WaveformPanel(QWidget* window, PeaksFactory* factory, SettingsStore& settings, MediaPlayer& player,
                  const MediaClock& clock, std::function<QString(double)> format);

    // nullptr without a factory.
    WaveformStrip* strip() const { return m_strip; }
    QCheckBox* toggle() const { return m_toggle; }
    bool shown() const;

    // Adds the switch "吸附到静音边缘" (ChkSnap, off at first) beside 显示波形 and lets the current line's
    // start and end be dragged on the strip: a dragged edge, and every mark the window passes through
    // snapped(), within 100 ms of a silence edge moves onto it while the switch is on. Kept in
    // user.ini like the other switch.
    void addSnapSwitch();
    QCheckBox* snapSwitch() const { return m_snap; }
    // seconds, or the silence edge within 100 ms of it while snapping is on.
    double snapped(double seconds) const;

    // Shows path's sound (the plug-in is loaded on the first one).
    void open(const QString& path);
    // The window's current line (shaded, with its text) and the lines before and after it
    // (lighter); nothing without a strip.
    void showLines(const WaveformStrip::Segment& before, const WaveformStrip::Segment& current,
                   const WaveformStrip::Segment& after);
    // The strip over the player's picture (PictureWave), shown for audio files; nullptr without
    // a visible player.
    WaveformStrip* pictureWave() const { return m_picture; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setShown(bool shown);
    void addPictureWave(MediaPlayer& player, const MediaClock& clock);
    // A switch in the band's top row, kept in user.ini under key; on when nothing is kept and on.
    QCheckBox* addSwitch(const char* name, const QString& caption, int left, const QString& key, bool on);

    QWidget* m_window;
    PeaksFactory* m_factory;
    SettingsStore& m_settings;
    WaveformStrip* m_strip = nullptr;
    QCheckBox* m_toggle = nullptr;
    QCheckBox* m_snap = nullptr;
    WaveformStrip* m_picture = nullptr;
    QPointer<QWidget> m_pictureArea;
    int m_clientHeight = 0;
    bool m_fixedSize = false;
};
