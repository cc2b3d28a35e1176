#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Number parsing as the settings file and every option box use it, and the clock text of the
// timing windows.
namespace Numbers {

// The leading decimal number of a text: optional blanks, an optional sign, digits, an optional
// fraction and an optional exponent ("12.5abc" -> 12.5, "-3" -> -3, "abc" -> 0, "" -> 0).
// ok (when given) tells whether any digit was found.
double leadingNumber(QStringView text, bool* ok = nullptr);

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double roundHalfEven(double value);

// Both together, for fields such as "30.4" -> 30. Saturates at the int64 range.
int64_t leadingInteger(QStringView text, bool* ok = nullptr);

// How a time in seconds is cut down to whole milliseconds. Double: the making windows' times,
// where a product such as (0.3 - 0.1) × 1000 = 199.99999999999997 still counts as 200 ms.
// Single: the adjustment windows keep positions in single precision and take the fraction in
// float arithmetic, so 0.000999999 s shows as 0 ms there.
enum class Precision { Double, Single };

// "hh:mm:ss.mmm" of a time in seconds: milliseconds cut off, not rounded; below 0 (or NaN) shows
// 0; the hours grow past two digits.
QString formatSeconds(double seconds, Precision precision);

}  // namespace Numbers
