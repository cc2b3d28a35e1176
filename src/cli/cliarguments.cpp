/*
 * Turns argv into text and stops at the first argument that is not valid UTF-8. The problem text
 * quotes that argument with its unreadable bytes escaped, so it can be printed and still be
 * recognised.
 */
#include "cli/cliarguments.h"

#include <QStringDecoder>
#include <cstring>

namespace {

// The name with every byte that is not printable ASCII or part of clean UTF-8 written as \xNN.
QString shown(const QByteArray& bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += QChar(c);
            continue;
        }
        // The longest clean UTF-8 character starting here, kept as it is.
        bool kept = false;
        for (qsizetype n = 4; n >= 2 && !kept; --n) {
            if (i + n > bytes.size()) continue;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            const QString piece = utf8.decode(QByteArrayView(bytes).sliced(i, n));
            if (!utf8.hasError() && piece.size() <= 2 && !piece.isEmpty() && piece[0].unicode() >= 0x80) {
                out += piece;
                // The loop's own ++i steps over the last byte of the character.
                i += n - 1;
                kept = true;
            }
        }
        // Two digits, padded with zero: a lone byte 0xFF becomes \xff and a line feed becomes
        // \x0a.
        if (!kept) out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return out;
}

}  // namespace

bool commandLineArguments(int argc, char** argv, QStringList* args, QString* problem) {
    args->clear();
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i], qsizetype(std::strlen(argv[i])));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError()) {
            *problem = QStringLiteral("文件名不是有效的 UTF-8 文本，无法打开：%1").arg(shown(bytes));
            // args keeps the arguments before the bad one, so callers must go by the return value.
            return false;
        }
        args->append(std::move(text));
    }
    return true;
}
