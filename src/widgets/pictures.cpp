/*
 * Loads the program's pictures from SVG files built into the executable as Qt resources and draws
 * each one into a pixmap at the screen's pixel density. ActionIcon turns one such pixmap into an
 * icon with normal, disabled and active forms. Each image list is a function-local static, built
 * by MakeList on its first call and kept for the life of the program. The position of each name in
 * a list is the value of the matching enumerator in pictures.h, so the two must be edited
 * together.
 */
#include "pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <initializer_list>

#include "png_draw.h"

// Resources of a static library are only linked in when something names them.
static void InitPictureResources() {
    // Q_INIT_RESOURCE declares the resource's init function, so it is called from a plain function
    // at global scope and not inside the anonymous namespace.
    Q_INIT_RESOURCE(pictures);
}

namespace {

PngImageList MakeList(std::initializer_list<const char*> names, int size) {
    PngImageList list;
    list.reserve(names.size());
    // Every name is loaded at the same size. A missing picture becomes a null pixmap, not a
    // skipped entry, so the later indexes still match their enumerators.
    for (const char* name : names) list.push_back(LoadPicture(QString::fromLatin1(name), size));
    return list;
}

}  // namespace

QPixmap LoadPicture(const QString& name, int size) {
    // The static is initialised exactly once, on the first call, and thread-safely, so the
    // resources are registered before the first path is looked up.
    static const bool ready = (InitPictureResources(), true);
    (void)ready;
    const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
    if (size <= 0 || !QFile::exists(path)) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    // Before the application object exists there is no ratio to ask for, so 1 is used.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels: 32 at ratio 2 gives 64 × 64. It starts with undefined
    // content, hence the transparent fill.
    QPixmap picture(QSize(size, size) * ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    // Marking the ratio makes the 64 × 64 pixmap lay out as 32 × 32 logical pixels.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon ActionIcon(const QPixmap& picture) {
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(PngWithOptions(picture, kPngGreyed), QIcon::Disabled);
    icon.addPixmap(PngWithOptions(picture, kPngBrighter), QIcon::Active);
    return icon;
}

const PngImageList& PIL_Tlb() {
    static const PngImageList list = MakeList({"db_new", "db_open", "help"}, 32);
    return list;
}

const PngImageList& PIL_Menu() {
    static const PngImageList list = MakeList(
        {"db_new", "db_open", "quit", "help", "about", "win_cascade", "win_tile_h", "win_tile_v", "win_minimize_all"},
        16);
    return list;
}

const PngImageList& PIL_Tlb_Child() {
    static const PngImageList list =
        MakeList({"address_new",     "address_delete", "address_edit",  "db_save",     "db_save_as", "copy",
                  "paste",           "close",          "street_rename", "export_nbx4", "key_new",    "key_delete",
                  "key_edit",        "copy_text",      "mark",          "key_default", "unmark_all", "delete_marked",
                  "delete_unmarked", "export_device",  "read_device"},
                 32);
    return list;
}

const PngImageList& PIL_Checked() {
    static const PngImageList list = MakeList({"cell_empty", "cell_checked"}, 20);
    return list;
}

const PngImageList& PIL_KeyDef() {
    static const PngImageList list = MakeList({"cell_empty", "cell_keydef"}, 20);
    return list;
}

const PngImageList& PIL_Device() {
    static const PngImageList list = MakeList({"port", "port_online"}, 24);
    return list;
}

const PngImageList& PIL_ExportAddress() {
    static const PngImageList list = MakeList({"export_device", "read_device", "clear_memory", "import_keys", "print",
                                               "preview", "copy", "save_file", "close"},
                                              32);
    return list;
}

const PngImageList& PIL_Manual() {
    static const PngImageList list = MakeList({"back", "forward", "house", "find", "print", "close"}, 32);
    return list;
}
