#pragma once

#include <QTextBrowser>

// A read-only window showing one text or HTML file, with the file's path in its title.
class TextViewer : public QTextBrowser {
    Q_OBJECT
  public:
    // Opens a viewer on path, centred on the screen; nullptr when the file cannot be read.
    static TextViewer* showFile(const QString& path);

  private:
    TextViewer();
};
