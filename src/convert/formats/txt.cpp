/*
 * Gathers the details that are filled in, if the header is kept, and then the words of each line
 * into one list, which is saved in a single call.
 */
#include "convert/formats/txt.h"

#include "convert/subtitledocument.h"

void writeTXT(SubtitleDocument& doc, const QString& path) {
    QStringList out;
    out.reserve(doc.lineCount() + 5);
    if (doc.options.keepHeader) {
        const std::pair<const char16_t*, const QString*> header[] = {{u"歌名：", &doc.title},
                                                                     {u"歌手：", &doc.artist},
                                                                     {u"专辑：", &doc.album},
                                                                     {u"编辑：", &doc.editor},
                                                                     {u"时长：", &doc.tim}};
        for (const auto& [caption, value] : header) {
            if (!value->isEmpty()) out.append(QString::fromUtf16(caption) + *value);
        }
    }
    for (int i = 1; i <= doc.lineCount(); ++i) {
        // The searched mark is two characters, a backslash and an n, so a line of several rows
        // comes out as one. The text is a copy, so the document keeps its marks.
        QString text = doc.line(i).text;
        out.append(text.replace(QStringLiteral("\\n"), QStringLiteral(" ")));
    }
    writeDocumentLines(doc, path, out, QStringLiteral("TXT"));
}
