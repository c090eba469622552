#pragma once
// A page viewer over a web archive (MHTML): the archive's page is shown, and
// its pictures, style sheets and linked pages come from the archive's other
// parts, found by their address or cid:. Nothing outside the archive is
// fetched; a link that leaves it is handed to the user's browser.

#include <QHash>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <string>

#include "mhtml_reader.h"

class MhtmlBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit MhtmlBrowser(QWidget* parent = nullptr);

    // Reads the file at `path` (native) and shows its page. A file that is
    // not a MIME message is shown as the page it is, as browsers do; an
    // archive that is broken, or a file that cannot be read, shows why.
    void OpenFile(const std::string& path);
    // A page of HTML with nothing behind it: no archive, no history.
    void ShowPage(const QString& html);
    bool HasArchive() const { return !archive_.parts.empty(); }

    // Opens a link that leaves the archive; tests put their own in.
    std::function<void(const QUrl&)> openExternal;

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void FollowLink(const QUrl& link);
    const mhtml::Part* PartAt(const QUrl& url) const;
    // The part's text in Unicode, by the charset it says it is in.
    static QString PartText(const mhtml::Part& part);
    static QString Key(const QUrl& url);

    mhtml::Archive archive_;
    QHash<QString, std::size_t> byAddress_;  // part index by normalised address
    QUrl page_;                              // the address of the archive's page
};
