#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// GB18030 for the texts lyrics are made of, without a trip through the converter per byte.
//
// Each distinct two-byte code or character is converted once through Qt's GB18030 converter and
// remembered for the life of the process: a lyric uses a few hundred distinct characters, so
// the converter runs a few hundred times instead of once per byte. The results are exactly the
// converter's. Whatever these functions do not handle themselves (four-byte codes, stray or
// broken bytes, private-use codes, characters outside the BMP) makes them return nothing, and
// the caller runs the full converter on the whole text.
namespace Gb18030 {

// The text of bytes, when every byte is ASCII or part of a valid two-byte code that is not
// private use.
std::optional<QString> decodeCommon(QByteArrayView bytes);

// Appends the bytes of text to out and returns true, when every character is in the BMP (no
// surrogates); leaves out as it was otherwise.
bool appendEncoded(QStringView text, QByteArray& out);

}  // namespace Gb18030
