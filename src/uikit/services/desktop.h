#pragma once

#include <QString>
#include <QUrl>

// Hands documents and web pages to the desktop (browser, viewer).
class Desktop {
  public:
    virtual ~Desktop() = default;
    // false when nothing could be started; callers that do not care ignore it.
    virtual bool openUrl(const QUrl& url) = 0;
    // The program's manual, in the program's own viewer (it works without a browser); false when
    // the file cannot be read.
    virtual bool showManual(const QString& path) = 0;
};
