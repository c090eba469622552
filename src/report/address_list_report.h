#pragma once
// The printed list of the addresses whose keys go into the ORB-31: A4
// portrait, 10 mm margins, two columns of 95 mm; a title band on the first
// page ("Список адресов (name)" and the date of printing), a header band of
// "№" and "Адрес" cells over both columns on every page, then one framed
// line per entry. Drawn with QPainter on any paged device: a printer, a PDF
// file, the preview. Arial as designed; Debian supplies its metric twin.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "address_list_layout.h"
#include "records.h"

class QPagedPaintDevice;

struct AddressListDocument {
    QString fileName;       // the database's name as the title shows it
    QString printDateTime;  // "dd.mm.yyyy  hh:nn"
    QStringList addresses;  // one per entry, in the entries' order
};

// The caption of a database window without its folder part, without the
// modified mark and without everything from its first "." on.
QString ReportFileName(const QString& caption);
// "dd.mm.yyyy  hh:nn", two blanks between date and time.
QString PrintDateTimeText(const QDateTime& when);
// The entries' address texts, "Street House/Corpus-Entrance" and its shorter forms.
AddressListDocument MakeAddressList(const std::vector<BaseRecord>& entries, const QString& caption,
                                    const QDateTime& when);

// Lines a column holds on the first page and on the others.
ListCapacity AddressListCapacity();

// Sets the device to A4 portrait without margins of its own and paints every
// page, `copies` times one after another. False when painting could not
// begin or a page could not be added.
bool PaintAddressList(QPagedPaintDevice& device, const AddressListDocument& document, int copies = 1);

// A PDF file of the list (written whole or not at all). False with a reason.
bool WriteAddressListPdf(const AddressListDocument& document, const QString& path, QString& error);
