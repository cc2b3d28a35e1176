/*
 * Registers replacement faces with Qt, which turns to them, in list order, when a requested family
 * is not installed; a system that has the Windows font keeps using it.
 */
#include "app/fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutions() {
    const QStringList song = {QStringLiteral("AR PL SungtiL GB"), QStringLiteral("AR PL UMing CN")};
    const QStringList kai = {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN")};
    const QStringList hei = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    // The lookup goes by the name a window asks for, so Chinese and Latin spellings need entries
    // of their own. Some literals hold Chinese text, hence the UTF-8 conversion.
    for (const char* name : {"楷体_GB2312", "楷体", "华文新魏", "KaiTi", "KaiTi_GB2312"})
        QFont::insertSubstitutions(QString::fromUtf8(name), kai);
    QFont::insertSubstitutions(QStringLiteral("黑体"), hei);
    QFont::insertSubstitutions(QStringLiteral("SimHei"), hei);
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
}
