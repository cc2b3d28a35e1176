#pragma once

#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "uikit/services/dialogservice.h"
#include "uikit/services/refusingmediaplayer.h"

// Services for drawing the windows into pictures: nothing is played and nothing waits for a user.

// Every dialog answers as cancelled at once, except the next file-open dialog when the picture
// needs a file chosen; what was asked is kept for the report.
class StillDialogs : public DialogService {
  public:
    QString nextOpenFile;
    QStringList shown;

    QString openFile(QWidget*, const QString& title, const QString&, const QString&) override {
        shown << title;
        return std::exchange(nextOpenFile, QString());
    }
    QStringList openFiles(QWidget*, const QString& title, const QString&, const QString&) override {
        shown << title;
        return {};
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&, bool) override {
        shown << title;
        return {};
    }
    QString browseForFolder(QWidget*, const QString& prompt, const QString&) override {
        shown << prompt;
        return {};
    }
    Font chooseFont(QWidget*, const Font& preset, bool) override { return preset; }
    quint32 chooseColor(QWidget*, quint32 preset) override { return preset; }
    int messageBox(QWidget*, const QString& prompt, Icon, Buttons buttons, const QString&) override {
        shown << prompt;
        return buttons == Buttons::Ok ? Ok : buttons == Buttons::OkCancel ? Cancel : No;
    }
    QString inputBox(QWidget*, const QString& prompt, const QString&, const QString&) override {
        shown << prompt;
        return {};
    }
};

// A loaded song or video, paused at 0:42.5 of 3:35; a video shows a dark picture.
class StillPlayer : public RefusingMediaPlayer {
  public:
    StillPlayer(Mode mode, QWidget* parent) : RefusingMediaPlayer(QString(), parent) {
        if (mode == Mode::Visible) {
            m_picture = new QWidget(parent);
            m_picture->setAutoFillBackground(true);
            QPalette p = m_picture->palette();
            p.setColor(QPalette::Window, QColor(0x20, 0x24, 0x2c));
            m_picture->setPalette(p);
        }
    }
    bool setUrl(const QString& path) override {
        m_url = path;
        return true;
    }
    bool play() override { return true; }
    bool pause() override { return true; }
    State state() const override { return m_url.isEmpty() ? State::Stopped : State::Paused; }
    double currentPosition() const override { return m_url.isEmpty() ? 0 : 42.5; }
    double duration() const override { return m_url.isEmpty() ? 0 : 215; }
    QWidget* widget() override { return m_picture; }

  private:
    QPointer<QWidget> m_picture;
};

class StillMediaFactory : public MediaPlayerFactory {
  public:
    std::unique_ptr<MediaPlayer> create(MediaPlayer::Mode mode, QWidget* parent) override {
        return std::make_unique<StillPlayer>(mode, parent);
    }
};
