/*
 * Shows a web archive in a QTextBrowser by answering the document's resource requests from the
 * archive's parts instead of from disk or the network. OpenFile parses the file into archive_,
 * fixes the page's address in page_, and builds byAddress_, which maps a normalised address to a
 * part index. loadResource and FollowLink resolve each request against source() and look it up
 * there, or by cid: through the reader. ShowPage empties all three, so afterwards nothing resolves
 * in the archive and links go only to openExternal. Text parts are decoded by their declared
 * charset before the document sees them.
 */
#include "mhtml_browser.h"

#include <QDesktopServices>
#include <QFile>
#include <QStringDecoder>

#include "Cp1251.h"
#include "qt_text.h"

namespace {

// Parts without an address of their own are reached through cid: only;
// this stands for the page's address when it has none.
const QUrl kUnnamedPage(QStringLiteral("mhtml:/page.html"));

QString ErrorPage(const QString& title, const QString& detail) {
    // Both strings are escaped, so a path or reason containing < or & shows as text.
    return QStringLiteral("<h3>%1</h3><p>%2</p>").arg(title.toHtmlEscaped(), detail.toHtmlEscaped());
}

}  // namespace

MhtmlBrowser::MhtmlBrowser(QWidget* parent) : QTextBrowser(parent) {
    openExternal = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Links are followed here, so that none leaves the archive unnoticed.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &MhtmlBrowser::FollowLink);
}

QString MhtmlBrowser::Key(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
}

void MhtmlBrowser::OpenFile(const std::string& path) {
    // Cleared first, so a failed open leaves nothing of a previous archive reachable.
    archive_ = mhtml::Archive();
    byAddress_.clear();
    const QString shownPath = QFile::decodeName(QByteArray::fromStdString(path));
    QFile file(shownPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowPage(ErrorPage(QStringLiteral("Файл инструкции не открывается"), shownPath));
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::string reason;
    if (!mhtml::ReadArchive(view, archive_, reason)) {
        // A file that is not a MIME message is wrapped as one text/html part. Its charset is
        // whatever TextCharset gives a part that declares none.
        if (!mhtml::LooksLikeMessage(view)) {
            mhtml::Part plain;
            plain.type = "text/html";
            plain.body.assign(view);
            ShowPage(PartText(plain));
        } else {
            ShowPage(ErrorPage(QStringLiteral("Файл инструкции не читается"), ToQString(reason)));
        }
        return;
    }
    const mhtml::Part& root = archive_.parts[archive_.root];
    const QUrl rootAddress(QString::fromStdString(root.location));
    // A missing or relative root location is resolved against kUnnamedPage, e.g. "index.html"
    // becomes mhtml:/index.html, so every later relative address has an absolute base.
    page_ = rootAddress.isEmpty() || rootAddress.isRelative() ? kUnnamedPage.resolved(rootAddress) : rootAddress;
    for (std::size_t i = 0; i < archive_.parts.size(); ++i) {
        const std::string& location = archive_.parts[i].location;
        // The first part of an address counts, as in a browser's cache.
        if (location.empty()) continue;
        // Keyed exactly as loadResource will key a request; e.g. "img/a.png" under
        // mhtml:/index.html becomes mhtml:/img/a.png.
        const QString key = Key(page_.resolved(QUrl(QString::fromStdString(location))));
        if (!byAddress_.contains(key)) byAddress_.insert(key, i);
    }
    // Inserted last and unconditionally, so the page's own address always leads to the root, even
    // if an earlier part resolved to it.
    byAddress_.insert(Key(page_), archive_.root);
    // Back cannot reach a page of a previous archive.
    clearHistory();
    // The same address as before is the same document: reloaded all the same.
    if (source() == page_) {
        reload();
    } else {
        setSource(page_, QTextDocument::HtmlResource);
    }
}

void MhtmlBrowser::ShowPage(const QString& html) {
    archive_ = mhtml::Archive();
    byAddress_.clear();
    page_ = QUrl();
    // Emptying the source first means relative links on this page no longer resolve against the
    // old page's address.
    setSource(QUrl());
    clearHistory();
    setHtml(html);
}

const mhtml::Part* MhtmlBrowser::PartAt(const QUrl& url) const {
    // cid: addresses are matched by the reader on the whole encoded URL. Others go through the
    // normalised key, so the caller must pass an absolute address.
    if (url.scheme().compare(QLatin1String("cid"), Qt::CaseInsensitive) == 0)
        return mhtml::FindPart(archive_, url.toString(QUrl::FullyEncoded).toStdString());
    const auto found = byAddress_.constFind(Key(url));
    return found == byAddress_.constEnd() ? nullptr : &archive_.parts[*found];
}

QVariant MhtmlBrowser::loadResource(int type, const QUrl& name) {
    // data: addresses are the document's own business.
    if (name.scheme() == QLatin1String("data")) return {};
    // Relative names resolve against the page now shown, just as the page's links do.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const mhtml::Part* part = PartAt(url);
    // An empty answer, not a null one: the document would look for a local file then.
    if (!part) return QByteArray();
    // HTML and style sheets come back as decoded text; anything else, such as pictures, as raw
    // bytes.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) return PartText(*part);
    return QByteArray::fromStdString(part->body);
}

void MhtmlBrowser::FollowLink(const QUrl& link) {
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    if (HasArchive() && PartAt(target)) {
        setSource(target, QTextDocument::HtmlResource);
        return;
    }
    // A relative link that misses the archive is dropped. Only an absolute one is handed on, and
    // only when a handler is set.
    if (!link.isRelative() && openExternal) openExternal(target);
}

QString MhtmlBrowser::PartText(const mhtml::Part& part) {
    const std::string charset = mhtml::TextCharset(part);
    // CP1251 goes through ToQString. Other names go to QStringDecoder, and a name it does not know
    // falls back to UTF-8.
    if (mhtml::IsCp1251Name(charset)) return ToQString(part.body);
    QStringDecoder decoder(charset.c_str());
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder(QByteArray::fromStdString(part.body));
}
