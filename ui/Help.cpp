#include "Help.h"

#include "HelpViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

// The topics live in the kestrava_help library; registering them by name pulls them into the program.
static void registerHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace {
struct Topic
{
    int context;
    const char* page;
};

// One page per context number, in ascending order.
constexpr Topic kTopics[] = {
    {5, "main-window.html"},
    {20, "local-device.html"},
    {22, "device-name.html"},
    {23, "service-name.html"},
    {31, "serial-port.html"},
    {32, "baud-rate.html"},
    {33, "parity.html"},
    {34, "data-bits.html"},
    {35, "stop-bits.html"},
    {36, "flow-control.html"},
    {37, "user-baud-rate.html"},
    {41, "endpoint.html"},
    {43, "endpoint-security.html"},
    {44, "remote-unit.html"},
    {45, "passkey.html"},
    {46, "endpoint-paired-device.html"},
    {49, "endpoint-mode.html"},
    {50, "device-mode.html"},
    {51, "modes.html"},
    {52, "connect-address-error.html"},
    {53, "paired-device.html"},
    {71, "scan-output-power.html"},
    {72, "inquiry-scan.html"},
    {73, "page-scan.html"},
    {74, "output-power.html"},
    {81, "power-save.html"},
    {82, "sniff-mode.html"},
    {83, "park-mode.html"},
    {84, "power-mode-table.html"},
    {91, "other-settings.html"},
    {92, "performance.html"},
    {93, "class-of-device.html"},
    {94, "user-baud-rate-error.html"},
    {95, "link-timeout.html"},
    {110, "audio-connection.html"},
    {111, "audio-settings.html"},
    {112, "audio-parameters.html"},
    {113, "codec-gains.html"},
    {120, "read-error.html"},
    {121, "write-error.html"},
};

// The topics' titles (each page's <title>), marked so that the translations know them: TopicTitle gives a
// title in the window's language. A test checks that every page's title is here.
[[maybe_unused]] constexpr const char* kTopicTitles[] = {
    QT_TRANSLATE_NOOP("HelpTopic", "Audio connection"),
    QT_TRANSLATE_NOOP("HelpTopic", "Audio parameters and codec gain settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Audio settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Baudrate"),
    QT_TRANSLATE_NOOP("HelpTopic", "Bluetooth Device Name"),
    QT_TRANSLATE_NOOP("HelpTopic", "Bluetooth Service Name"),
    QT_TRANSLATE_NOOP("HelpTopic", "Class of device"),
    QT_TRANSLATE_NOOP("HelpTopic", "Codec gains"),
    QT_TRANSLATE_NOOP("HelpTopic", "Command reference, protocol generation 3"),
    QT_TRANSLATE_NOOP("HelpTopic", "Command reference, protocol generation 4"),
    QT_TRANSLATE_NOOP("HelpTopic", "Connecting settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Contents"),
    QT_TRANSLATE_NOOP("HelpTopic", "Could not read parameter"),
    QT_TRANSLATE_NOOP("HelpTopic", "Could not write parameter"),
    QT_TRANSLATE_NOOP("HelpTopic", "Data bits"),
    QT_TRANSLATE_NOOP("HelpTopic", "Device mode settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Device paired with"),
    QT_TRANSLATE_NOOP("HelpTopic", "Device search"),
    QT_TRANSLATE_NOOP("HelpTopic", "Endpoint (slave)"),
    QT_TRANSLATE_NOOP("HelpTopic", "Endpoint settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Flow control"),
    QT_TRANSLATE_NOOP("HelpTopic", "Inquiry scan parameters"),
    QT_TRANSLATE_NOOP("HelpTopic", "Invalid connecting address"),
    QT_TRANSLATE_NOOP("HelpTopic", "Invalid user defined baudrate"),
    QT_TRANSLATE_NOOP("HelpTopic", "Kestrava Configuration software"),
    QT_TRANSLATE_NOOP("HelpTopic", "Link supervision timeout"),
    QT_TRANSLATE_NOOP("HelpTopic", "Local device information"),
    QT_TRANSLATE_NOOP("HelpTopic", "Modes"),
    QT_TRANSLATE_NOOP("HelpTopic", "Other settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Page scan parameters"),
    QT_TRANSLATE_NOOP("HelpTopic", "Pairing wizard"),
    QT_TRANSLATE_NOOP("HelpTopic", "Parity"),
    QT_TRANSLATE_NOOP("HelpTopic", "Park mode"),
    QT_TRANSLATE_NOOP("HelpTopic", "Passkey"),
    QT_TRANSLATE_NOOP("HelpTopic", "Performance"),
    QT_TRANSLATE_NOOP("HelpTopic", "Power mode table"),
    QT_TRANSLATE_NOOP("HelpTopic", "Power save settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Power settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Remote Bluetooth unit"),
    QT_TRANSLATE_NOOP("HelpTopic", "Require paired device"),
    QT_TRANSLATE_NOOP("HelpTopic", "Scan and Output power settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Security mode (endpoint)"),
    QT_TRANSLATE_NOOP("HelpTopic", "Serial port settings"),
    QT_TRANSLATE_NOOP("HelpTopic", "Sniff mode"),
    QT_TRANSLATE_NOOP("HelpTopic", "Stop bits"),
    QT_TRANSLATE_NOOP("HelpTopic", "User defined baudrate"),
};

constexpr char kHelpRoot[] = "qrc:/help/";
constexpr char kContentsPage[] = "contents.html";

std::function<void(int)> topicObserver;
QString currentPage;
QPointer<HelpViewer> viewer;

void ensureResources()
{
    static const bool registered = (registerHelpResources(), true);
    Q_UNUSED(registered);
}

// The text of the topic `page`, read once.
const QByteArray& pageText(const char* page)
{
    static QHash<QString, QByteArray> texts;
    const QString name = QString::fromLatin1(page);
    auto text = texts.find(name);
    if (text == texts.end()) {
        ensureResources();
        QFile file(QStringLiteral(":/help/") + name);
        text = texts.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *text;
}

// Whether the topic `page` has a section for the tab sheet `tabSheet`: an anchor of that name in it.
bool hasSectionFor(const char* page, const QString& tabSheet)
{
    if (tabSheet.isEmpty())
        return false;
    const QByteArray& text = pageText(page);
    const QByteArray anchor = tabSheet.toUtf8();
    return text.contains("name=\"" + anchor + "\"") || text.contains("id=\"" + anchor + "\"");
}

const Topic* findTopic(int context)
{
    for (const Topic& topic : kTopics) {
        if (topic.context == context)
            return &topic;
    }
    return nullptr;
}

// Every URL handed out names a page that can be opened at once.
QUrl pageUrl(const char* page)
{
    ensureResources();
    return QUrl(QString::fromLatin1(kHelpRoot) + QString::fromLatin1(page));
}

// The window the viewer belongs to: a modal dialog that is open blocks every other window, so the viewer
// becomes its child window; otherwise the window of the widget that asked.
QWidget* ownerFor(QWidget* parent)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return parent ? parent->window() : nullptr;
}
} // namespace

namespace Help {
void SetCurrentPage(const QString& pageName)
{
    currentPage = pageName;
}

QString CurrentPage()
{
    return currentPage;
}

void ShowTopic(int context, QWidget* parent)
{
    if (topicObserver) {
        topicObserver(context);
        return;
    }
    ShowPage(TopicUrl(context), parent);
}

void SetTopicObserver(std::function<void(int)> observer)
{
    topicObserver = std::move(observer);
}

int ContextFor(const QWidget* widget, int fallback)
{
    // As with the old help contexts, 0 means "none here": the nearest ancestor's number applies.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property("helpContext").toInt(&ok);
        if (ok && context != 0)
            return context;
    }
    return fallback;
}

bool HasTopic(int context)
{
    return findTopic(context) != nullptr;
}

QString TopicTitle(int context)
{
    const Topic* topic = findTopic(context);
    if (!topic)
        return QString();
    const QByteArray& text = pageText(topic->page);
    const qsizetype start = text.indexOf("<title>");
    const qsizetype end = text.indexOf("</title>", start);
    if (start < 0 || end < 0)
        return QString();
    const qsizetype from = start + qsizetype(sizeof("<title>") - 1);
    // The titles are plain text; the few entities a title may hold are written out.
    QString title = QString::fromUtf8(text.mid(from, end - from)).simplified();
    title.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return QCoreApplication::translate("HelpTopic", title.toUtf8().constData());
}

QUrl TopicUrl(int context)
{
    const Topic* topic = findTopic(context);
    const char* page = topic ? topic->page : findTopic(kMainWindowContext)->page;
    QUrl url = pageUrl(page);
    if (hasSectionFor(page, currentPage))
        url.setFragment(currentPage);
    return url;
}

QUrl ContentsUrl()
{
    return pageUrl(kContentsPage);
}

QList<int> Contexts()
{
    QList<int> contexts;
    for (const Topic& topic : kTopics)
        contexts << topic.context;
    return contexts;
}

void ShowPage(const QUrl& url, QWidget* parent)
{
    ensureResources();
    QWidget* owner = ownerFor(parent);
    if (!viewer)
        viewer = new HelpViewer(owner);
    else if (owner)
        viewer->SetOwner(owner);
    viewer->ShowPage(url);
}
} // namespace Help
