#pragma once

#include <QUrl>

// Hands documents and web pages to the desktop (browser, viewer).
class Desktop {
  public:
    virtual ~Desktop() = default;
    // false when nothing could be started; callers that do not care ignore it.
    virtual bool openUrl(const QUrl& url) = 0;
};
