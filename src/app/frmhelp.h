#pragma once

#include <QWidget>
#include <functional>

class QUrl;

// The manual in the program's own window. Opening it never depends on the desktop: a machine
// without a working browser still shows it (xdg-open reports success even when nothing then
// opens, so a failed browser cannot be told from a working one). "在浏览器中打开" hands the
// same page to the desktop for those who prefer their browser.
class FrmHelp : public QWidget {
    Q_OBJECT
  public:
    using Browser = std::function<bool(const QUrl&)>;
    // nullptr when the manual cannot be read.
    static FrmHelp* showManual(const QString& path, Browser browser);

  private:
    FrmHelp(const QString& path, Browser browser);
};
