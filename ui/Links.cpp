/*
 * Looks up the program's configurable addresses and opens URLs behind one scheme check. WebSite
 * and ProtocolDocument read their setting through addressSetting, which uses the built-in default
 * when IsAllowed turns the value down. Open applies the same check to whatever URL it is given,
 * then passes it to the observer, the help viewer or the desktop.
 */
#include "Links.h"

#include "Help.h"
#include "ProgramSettings.h"

#include <QDesktopServices>
#include <QSettings>

namespace {
constexpr char kWebSiteKey[] = "links/website";
constexpr char kProtocol3Key[] = "links/protocol3";
constexpr char kProtocol4Key[] = "links/protocol4";
constexpr char kDefaultWebSite[] = "https://www.kestrava.example/";
constexpr char kDefaultProtocol3[] = "qrc:/help/protocol-gen3.html";
constexpr char kDefaultProtocol4[] = "qrc:/help/protocol-gen4.html";

std::function<void(const QUrl&)> openObserver;

// The setting's address, written as a URL or as a plain path or host name; the default when the setting
// is missing, empty, or names an address the program would not open.
QUrl addressSetting(const char* key, const char* fallback)
{
    const QSettings settings = ProgramSettings();
    const QString text = settings.value(QLatin1String(key)).toString().trimmed();
    if (!text.isEmpty()) {
        // fromUserInput makes an http URL of a bare host name and a file URL of an absolute path,
        // so settings written that way can pass IsAllowed.
        const QUrl url = QUrl::fromUserInput(text);
        if (Links::IsAllowed(url))
            return url;
    }
    return QUrl(QString::fromLatin1(fallback));
}
} // namespace

namespace Links {
QUrl WebSite()
{
    return addressSetting(kWebSiteKey, kDefaultWebSite);
}

QUrl ProtocolDocument(int generation)
{
    if (generation == 4)
        return addressSetting(kProtocol4Key, kDefaultProtocol4);
    return addressSetting(kProtocol3Key, kDefaultProtocol3);
}

bool IsAllowed(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    // QUrl keeps schemes in lower case, so these exact comparisons also match an address typed
    // with HTTP.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc"))
        return !url.path().isEmpty();
    return false;
}

bool Open(const QUrl& url, QWidget* owner)
{
    if (!IsAllowed(url))
        return false;
    // The observer comes after the check and before both ways of opening, so it sees allowed
    // addresses only and nothing opens while it is set.
    if (openObserver)
        openObserver(url);
    else if (url.scheme() == QLatin1String("qrc"))
        Help::ShowPage(url, owner);
    else
        QDesktopServices::openUrl(url);
    return true;
}

void SetOpenObserver(std::function<void(const QUrl&)> observer)
{
    openObserver = std::move(observer);
}
} // namespace Links
