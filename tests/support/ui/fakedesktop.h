#pragma once

#include <QList>
#include <QStringList>

#include "uikit/services/desktop.h"

// Records what would have been opened in the browser or viewer.
class FakeDesktop : public Desktop {
  public:
    bool openUrl(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    bool showManual(const QString& path) override {
        manuals.append(path);
        return true;
    }
    QList<QUrl> opened;
    QStringList manuals;  // shown in the program's own viewer
};
