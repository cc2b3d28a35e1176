#pragma once

#include <QList>

#include "uikit/services/desktop.h"

// Records what would have been opened in the browser or viewer.
class FakeDesktop : public Desktop {
  public:
    bool openUrl(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
