#pragma once

#include <QString>

// The texts of the single-file window's tip panel.
namespace ConvertTips {

QString atLoad();
// The tip of a target type (0..11); empty outside.
QString forTarget(int targetType);
QString lastLine();
QString frame();
QString header();
QString offset();

}  // namespace ConvertTips
