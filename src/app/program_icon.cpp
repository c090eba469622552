/*
 * Builds one icon from the same picture loaded at sizes 16 to 256.
 */
#include "program_icon.h"

#include "pictures.h"

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(LoadPicture(QStringLiteral("vestorin"), size));
    return icon;
}
