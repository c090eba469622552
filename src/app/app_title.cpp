/*
 * Gives the program's title in CP1251 and as a QString, and the shorter application title.
 */
#include "app_title.h"

#include "Cp1251.h"
#include "qt_text.h"

using namespace cp1251_literals;

const std::string& ProgramTitleCp1251() {
    // Converted once, on the first call; later calls return the same string.
    static const std::string title = "Vestorin — база домофонных ключей"_cp;
    return title;
}

QString ProgramTitle() {
    return ToQString(ProgramTitleCp1251());
}

QString ApplicationTitle() {
    return QStringLiteral("База домофонных ключей");
}
