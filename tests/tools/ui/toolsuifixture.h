#pragma once

#include <QClipboard>
#include <QLabel>

#include "../toolfixture.h"
#include "support/ui/windowfixture.h"

// Fake services for the LRC tool windows, a temporary folder for their files, and helpers to
// reach the windows' controls by name. Outputs are written as UTF-8 so they read back plainly.
struct ToolsUiFixture : WindowFixture {
    ToolsUiFixture() {
        prefs.encoding = TextFile::OutputEncoding::Utf8;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    QString lrc(const QString& name, const QStringList& lines) {
        return ToolFixture::writeLines(dir, name, lines);
    }
};
