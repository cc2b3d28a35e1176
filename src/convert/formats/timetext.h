#pragma once

#include <QString>

// A time field with a leading "0" below 10; larger values keep all their digits (100 minutes
// are written "100").
inline QString twoDigits(int v) {
    return v < 10 ? u'0' + QString::number(v) : QString::number(v);
}
