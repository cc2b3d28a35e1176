/*
 * Shows one file in a window of its own. showFile() reads the file before it creates a viewer, so
 * a failed read leaves nothing to clean up, then picks HTML or plain text by the file's extension
 * and fits the window to the screen.
 */
#include "app/textviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "common/textfile.h"

TextViewer::TextViewer() {
    setObjectName(QStringLiteral("TextViewer"));
    // The window deletes itself on closing, so the pointer from showFile() is valid only until
    // then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setReadOnly(true);
    setOpenExternalLinks(true);
    resize(720, 560);
}

TextViewer* TextViewer::showFile(const QString& path) {
    const TextFile::ReadResult file = TextFile::read(path);
    if (!file.ok) return nullptr;
    auto* viewer = new TextViewer;
    viewer->setWindowTitle(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    const QString text = file.lines.join(u'\n');
    if (path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        // Pictures and links of the page resolve beside it.
        viewer->setSearchPaths({QFileInfo(path).absolutePath()});
        viewer->setHtml(text);
    } else {
        viewer->setPlainText(text);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Shrink before centring, since move() uses the final size: on a 640x480 area, 720x560
        // becomes 640x480.
        viewer->resize(viewer->size().boundedTo(area.size()));
        viewer->move(area.center() - viewer->rect().center());
    }
    viewer->show();
    return viewer;
}
