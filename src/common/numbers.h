#pragma once

#include <QStringView>
#include <cstdint>

// Number parsing as the settings file and every option box use it.
namespace Numbers {

// The leading decimal number of a text: optional blanks, an optional sign, digits, an optional
// fraction and an optional exponent ("12.5abc" -> 12.5, "-3" -> -3, "abc" -> 0, "" -> 0).
// ok (when given) tells whether any digit was found.
double leadingNumber(QStringView text, bool* ok = nullptr);

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double roundHalfEven(double value);

// Both together, for fields such as "30.4" -> 30. Saturates at the int64 range.
int64_t leadingInteger(QStringView text, bool* ok = nullptr);

}  // namespace Numbers
