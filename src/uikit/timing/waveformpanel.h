#pragma once

#include <QObject>
#include <functional>

class MediaPlayer;
class PeaksFactory;
class QCheckBox;
class QWidget;
class SettingsStore;
class WaveformStrip;

// A timing window's waveform: a band under its controls holding the switch "显示波形" (ChkWave)
// and the strip (WaveformStrip). The window grows downward by the band and its controls keep
// their places. The switch is kept in user.ini per window. Without a peaks factory (windows
// under test that do not ask for one) nothing is added and the window stays as it was.
class WaveformPanel : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSwitchRow = 24;

    // Call after the window has its size and controls, before it is first shown. player: the one
    // a click seeks; format: the window's own time format.
    WaveformPanel(QWidget* window, PeaksFactory* factory, SettingsStore& settings, MediaPlayer* player,
                  std::function<QString(double)> format);

    // nullptr without a factory.
    WaveformStrip* strip() const { return m_strip; }
    QCheckBox* toggle() const { return m_toggle; }
    bool shown() const;

    // Shows path's sound (the plug-in is loaded on the first one).
    void open(const QString& path);

  private:
    void setShown(bool shown);

    QWidget* m_window;
    PeaksFactory* m_factory;
    SettingsStore& m_settings;
    WaveformStrip* m_strip = nullptr;
    QCheckBox* m_toggle = nullptr;
    int m_clientHeight = 0;
    bool m_fixedSize = false;
};
