#include <QApplication>
#include <QLabel>

#include "app/fonts.h"

// Start-up: the splash and the main window arrive with the application shell.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonvelle"));
    installFontSubstitutions();
    QLabel label(QStringLiteral("Tonvelle"));
    label.show();
    return app.exec();
}
