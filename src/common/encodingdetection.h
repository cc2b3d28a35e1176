#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What a user's text file without a byte-order mark was written in.
//
// UTF-16 (zero bytes where ASCII's high bytes are) -> UTF-8, unless its characters are all of two
// bytes and its bytes read better as Chinese (short GBK texts are often valid UTF-8: "谢谢" is
// "лл") -> the strict Chinese readings (GB18030, GBK when GB18030 refuses, Big5), of which the
// one made of the more common characters wins -> when no Chinese reading fits well: CP949,
// Shift-JIS, Windows-1251, Windows-1252, Windows-1250, the one that fits best -> lossy GB18030.
// "Strict" means no decoding error and no private-use character in the result.
namespace EncodingDetection {

struct Guess {
    QString text;
    // "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030", "GBK", "Big5", "CP949", "Shift-JIS",
    // "Windows-1250", "Windows-1251" or "Windows-1252"
    QByteArray encoding;
    bool lossy = false;  // nothing decoded cleanly: GB18030 with replacement characters
};

// bytes hold some non-ASCII byte and no byte-order mark.
Guess guess(const QByteArray& bytes);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or cut-off character).
// twoByteOnly (when given) tells whether every non-ASCII character took two bytes.
bool isValidUtf8(QByteArrayView bytes, bool* twoByteOnly = nullptr);

// The ICU converter name of an encoding as guess() names it ("Shift-JIS" -> "Shift_JIS").
const char* codecName(const QByteArray& encoding);

}  // namespace EncodingDetection
