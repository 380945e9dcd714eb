#include "Configuration.h"

#include "ConEpSetHandler.h"
#include "ConSetHandler.h"
#include "EndpSetHandler.h"
#include "GenSetHandler.h"
#include "HCMSetHandler.h"
#include "NotAvailable.h"
#include "NotificationSetHandler.h"
#include "OtherSetHandler.h"
#include "PageTable.h"
#include "PowerSetHandler.h"
#include "PsSetHandler.h"
#include "ScoSetHandler.h"
#include "SerSetHandler.h"
#include "SopSetHandler.h"
#include "SynchronousConnectionSetHandler.h"

#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// The lines saved for information only: loading never reads them back. The module's identity, its paired
// device (set by pairing, never by a file), the gains' maxima, and the second copy of the Endpoint page's
// encryption choice (the first is the one read).
const QSet<QByteArray> kInformationKeys = {
    "Product ID",
    "Article number",
    "Hardware version",
    "Software version",
    "Bluetooth Address",
    "Device paired with",
    "Require encryption when paired",
    "Coded gain settings - Max input gain",
    "Coded gain settings - Max output gain",
};
const QSet<QByteArray> kInformationTexts = {
    "Device not paired",
    "No power states enabled",
};

// A report shows at most this many characters of a line's key or value.
constexpr qsizetype kShownLength = 60;

// A key or value as a report shows it: printable, and not endless.
QString shown(const QByteArray& text)
{
    QString result = QString::fromLatin1(text.left(kShownLength));
    for (QChar& c : result)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = u'?';
    if (text.size() > kShownLength)
        result += QStringLiteral("...");
    return result;
}

// The same value, also when a number is written in another way ("+5" for "5").
bool sameValue(const QString& given, const QString& saved)
{
    if (given == saved)
        return true;
    constexpr int kNone = -2147483647 - 1;
    const int number = StrToIntDef(given, kNone);
    return number != kNone && number == StrToIntDef(saved, kNone);
}

// "the page knows "A", "B" and "C"" for the texts a page knows, or nothing.
QString knownTexts(const QStringList& texts)
{
    if (texts.isEmpty())
        return QString();
    QStringList quoted;
    for (const QString& text : texts)
        quoted << u'"' + text + u'"';
    const QString last = quoted.takeLast();
    const QString list =
        quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral(" (the page knows %1)").arg(list);
}

// What the pages made of the value of a line they read, or nothing when they took it as it stands: a
// value that left the setting as it was, or one taken as another value. What the setting holds is what
// the pages save for the key once they took the file (a rule of the page may have set it from another
// line); a key they do not save then holds what the page noted.
QString valueSentence(const SettingsFile::FileLine& line, const SettingsFile& loaded,
                      const SettingsFile& saved)
{
    const QString given = QString::fromLatin1(line.value);
    const std::optional<QString> savedValue = saved.Value(line.key.toStdString());
    const auto note = loaded.LoadNotes().constFind(line.key);
    const bool noted = note != loaded.LoadNotes().constEnd();
    if (noted && !note->takenAs)
        return QStringLiteral("the value \"%1\" was not taken%2.")
            .arg(shown(line.value), knownTexts(note->known));
    // A key read but not saved again, and not noted, is one the pages write only with what the module
    // has (the gains, where the module reports a maximum): it was taken.
    const std::optional<QString> held = savedValue ? savedValue : noted ? note->takenAs : std::nullopt;
    if (!held || sameValue(given, *held))
        return QString();
    const QString as = held->isEmpty() ? QStringLiteral("an empty value") : shown(held->toLatin1());
    return QStringLiteral("the value \"%1\" was taken as %2%3.")
        .arg(shown(line.value), as, noted ? knownTexts(note->known) : QString());
}

// A fresh page of that kind, of its own (no window).
std::unique_ptr<SetHandler> freshPage(PageId page)
{
    switch (page) {
    case GeneralPage:
        return std::make_unique<GenSetHandler>();
    case SerialPage:
        return std::make_unique<SerSetHandler>();
    case EndpointPage:
        return std::make_unique<EndpSetHandler>();
    case ConnectingPage:
        return std::make_unique<ConSetHandler>();
    case ConnectionPage:
        return std::make_unique<ConEpSetHandler>();
    case PowerSavePage:
        return std::make_unique<PsSetHandler>();
    case PowerModePage:
        return std::make_unique<PowerSetHandler>();
    case ScanOutputPage:
        return std::make_unique<SopSetHandler>();
    case OtherPage:
        return std::make_unique<OtherSetHandler>();
    case AudioPage:
        return std::make_unique<ScoSetHandler>();
    case NotificationPage:
        return std::make_unique<NotificationSetHandler>();
    case HcmPage:
        return std::make_unique<HCMSetHandler>();
    case SyncPage:
        return std::make_unique<SynchronousConnectionSetHandler>();
    case PageCount:
        break;
    }
    std::abort(); // every page has a kind
}

} // namespace

PageSet::PageSet(const ModuleCapabilities& capabilities, bool everySection)
    : firmwareKnown_(capabilities.FirmwareKnown)
{
    for (PageId page : OrderOf(PageOperation::File)) {
        entries_.push_back(Entry{freshPage(page), page});
        entries_.back().handler->TakeCapabilities(capabilities);
        entries_.back().handler->TakeAdvancedShown(everySection);
    }
}

PageSet::~PageSet() = default;

QSet<QByteArray> PageSet::Load(const SettingsFile& file, int generation)
{
    file.ForgetAskedKeys();
    for (Entry& entry : entries_)
        if (TakesPart(static_cast<PageId>(entry.page), PageOperation::File, generation, firmwareKnown_))
            entry.handler->LoadFromFile(file);
    return file.AskedKeys();
}

QByteArray PageSet::Save(int generation)
{
    SettingsWriter writer;
    writer.Header();
    for (Entry& entry : entries_)
        if (TakesPart(static_cast<PageId>(entry.page), PageOperation::File, generation, firmwareKnown_))
            entry.handler->SaveToFile(writer);
    return writer.Bytes();
}

LoadReport CheckSettingsFile(const SettingsFile& file, const ModuleCapabilities& capabilities,
                             const QByteArray& pagesHold)
{
    const int generation = capabilities.ProtocolVersion();
    const int otherGeneration = generation == 4 ? 3 : 4;
    const SettingsFile probe = file; // the asked keys are recorded on a copy
    QSet<QByteArray> otherKeys;
    {
        PageSet other(capabilities, 1);
        otherKeys = other.Load(probe, otherGeneration);
    }
    PageSet pages(capabilities, 1);
    if (!pagesHold.isEmpty())
        pages.Load(SettingsFile(pagesHold), generation);
    const QSet<QByteArray> read = pages.Load(probe, generation); // and what they noted of each line
    const SettingsFile saved(pages.Save(generation));

    LoadReport report;
    report.nothingKnown = true;
    QSet<QByteArray> seen;
    for (const SettingsFile::FileLine& line : file.Lines()) {
        const QString where = QStringLiteral("Line %1: ").arg(line.number);
        if (!line.setting) {
            if (!kInformationTexts.contains(line.key))
                report.notTaken << where + QStringLiteral("\"%1\" is not a setting.").arg(shown(line.key));
            continue;
        }
        const bool known = read.contains(line.key) || otherKeys.contains(line.key);
        if (known)
            report.nothingKnown = false;
        if (kInformationKeys.contains(line.key))
            continue;
        const QString key = shown(line.key);
        if (seen.contains(line.key)) {
            report.notTaken
                << where + QStringLiteral("\"%1\" was given before; only its first line is read.").arg(key);
            continue;
        }
        seen.insert(line.key);
        if (read.contains(line.key)) {
            if (const QString sentence = valueSentence(line, probe, saved); !sentence.isEmpty())
                report.notTaken << where + QStringLiteral("\"%1\": ").arg(key) + sentence;
        } else if (otherKeys.contains(line.key)) {
            report.notTaken << where + QStringLiteral("\"%1\" is a setting of protocol generation %2 "
                                                      "modules; this module is generation %3.")
                                           .arg(key)
                                           .arg(otherGeneration)
                                           .arg(generation);
        } else {
            report.notTaken << where + QStringLiteral("\"%1\" is not a key any page reads here.").arg(key);
        }
    }
    return report;
}

QSet<QByteArray> KnownSettingKeys()
{
    QSet<QByteArray> keys;
    for (const std::uint32_t version : {0x03020000u, 0x04010000u}) {
        const ModuleCapabilities capabilities = GenSetHandler::CapabilitiesFor(version, true, false);
        const int generation = capabilities.ProtocolVersion();
        PageSet pages(capabilities, true);
        keys += pages.Load(SettingsFile(QByteArray()), generation);
        const SettingsFile saved(pages.Save(generation));
        for (const SettingsFile::FileLine& line : saved.Lines())
            if (line.setting)
                keys.insert(line.key);
    }
    for (auto key = keys.begin(); key != keys.end();)
        key = InformationOnly(QString::fromLatin1(*key)) ? keys.erase(key) : std::next(key);
    return keys;
}

ModuleCapabilities CapabilitiesOfFile(const SettingsFile& file)
{
    const QString model = LookupSetting(file, "Product ID").value_or(QString());
    const QString version = LookupSetting(file, "Software version").value_or(QString());
    static const QRegularExpression kVersion(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})"));
    const QRegularExpressionMatch match = kVersion.match(version);
    std::uint32_t softwareVersion = 0;
    if (match.hasMatch()) {
        const unsigned major = match.captured(1).toUInt();
        const unsigned minor = match.captured(2).toUInt();
        if (major <= 0xFF && minor <= 0xFF)
            softwareVersion = (major << 24) | (minor << 16);
    }
    // Only a QZ100 is outside the QZ300 family; an unknown model is taken for one of the family, as the
    // module's own product number is.
    const bool family = model != QStringLiteral("QZ100");
    return GenSetHandler::CapabilitiesFor(softwareVersion, family, false);
}

QString IdentityWarning(const SettingsFile& file, const QString& model, const QString& softwareVersion,
                        const ModuleCapabilities& capabilities)
{
    if (model.isEmpty())
        return QString();
    // A module whose product number the program does not know shows its model as "N/A".
    const auto known = [](const QString& name) { return !name.isEmpty() && name != NotAvailableText(); };
    const auto called = [&known](const QString& name) {
        return known(name) ? QStringLiteral("a ") + name : QStringLiteral("a module");
    };
    const QString fileModel =
        shown(LookupSetting(file, "Product ID").value_or(QString()).trimmed().toLatin1());
    const QString fileVersion =
        shown(LookupSetting(file, "Software version").value_or(QString()).trimmed().toLatin1());
    const ModuleCapabilities saved = CapabilitiesOfFile(file);
    // Only a version that can be read says which generation saved the file.
    const bool otherGeneration =
        saved.SoftwareVersion != 0 && saved.ProtocolVersion() != capabilities.ProtocolVersion();
    const bool otherModel = known(fileModel) && known(model) && fileModel != model;
    if (!otherModel && !otherGeneration)
        return QString();
    QString text = QStringLiteral("The settings file was saved by %1").arg(called(fileModel));
    if (!fileVersion.isEmpty())
        text += QStringLiteral(" with software ") + fileVersion;
    if (otherGeneration)
        text += QStringLiteral(" (protocol generation %1)").arg(saved.ProtocolVersion());
    text += QStringLiteral("; this module is %1 with software %2").arg(called(model), softwareVersion);
    if (otherGeneration)
        text += QStringLiteral(" (protocol generation %1)").arg(capabilities.ProtocolVersion());
    return text + u'.';
}

bool InformationOnly(const QString& key)
{
    return kInformationKeys.contains(key.toLatin1());
}

int SettingCount(const SettingsFile& file)
{
    int count = 0;
    for (const SettingsFile::FileLine& line : file.Lines())
        if (line.setting && !kInformationKeys.contains(line.key))
            ++count;
    return count;
}
