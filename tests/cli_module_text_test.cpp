// Text from a module is bytes: its names and notification texts, and the names of the devices it finds, may
// hold line feeds, carriage returns, escapes, zero bytes, bytes from 0x80 up, quotes and backslashes. None of
// them may add, end or change a line of a settings file, a backup, the tool's output or the search list, nor
// reach the terminal as a control; a file saved from such a module loads back to the same values, or its
// save is refused naming the setting.

#include "Backups.h"
#include "CliRun.h"
#include "PrintableText.h"
#include "SettingsFile.h"
#include "SimOnPty.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Generation 4 with known software: the notification page is read and written.
const std::string kProfile = "qz345-4.01";
const char kDeviceName[] = "Bluetooth Device Name";
const char kServiceName[] = "Bluetooth Service Name";
const char kNotification[] = "Connection established notification";

// What the module holds in each place, as the program takes it: at most so many bytes, up to a zero byte.
struct Place
{
    const char* key; // the settings-file key; nullptr: a remote device's name
    std::uint8_t getOpcode;
    qsizetype limit;
};
constexpr Place kPlaces[] = {
    {kDeviceName, 0x1C, 31}, {kServiceName, 0x1E, 17}, {kNotification, 0x22, 20}, {nullptr, 0, 32}};

QByteArray heldText(const QByteArray& text, const Place& place)
{
    const QByteArray cut = text.left(place.limit);
    const qsizetype zero = cut.indexOf('\0');
    return zero < 0 ? cut : cut.left(zero);
}

SimBytes bytesOf(const QByteArray& text)
{
    return SimBytes(text.cbegin(), text.cend());
}

// Puts `text` into every place of the module: the names (with their terminating zero), the connect
// notification (mode "Notification") and one of two remote devices.
void giveModuleText(ModuleSimulator& module, const QByteArray& text)
{
    module.SetSetting(0x1C, bytesOf(text.left(kPlaces[0].limit) + '\0'));
    module.SetSetting(0x1E, bytesOf(text.left(kPlaces[1].limit) + '\0'));
    module.SetSetting(0x22, bytesOf('\x01' + text.left(kPlaces[2].limit)));
    RemoteDevice found;
    found.address = {0x00, 0x1B, 0xDC, 0x0F, 0x22, 0x31};
    found.name = text.toStdString();
    RemoteDevice plain;
    plain.address = {0x00, 0x0A, 0x3A, 0x6B, 0x8C, 0x11};
    plain.name = "Plain";
    module.SetRemoteDevices({found, plain});
}

// A control a terminal acts on: any byte below 0x20 but the line ends given, 0x7F, or 0x80 to 0x9F as
// UTF-8 encodes them (C2 80 to C2 9F). A file's own bytes from 0x80 up are no UTF-8 control.
bool holdsControl(const QByteArray& output, bool crLfLines)
{
    for (qsizetype i = 0; i < output.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(output[i]);
        const auto next = i + 1 < output.size() ? static_cast<std::uint8_t>(output[i + 1]) : 0;
        if (byte == '\n' || (crLfLines && byte == '\r' && next == '\n'))
            continue;
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F))
            return true;
    }
    return false;
}

QSet<QByteArray> keysOf(const SettingsFile& file)
{
    QSet<QByteArray> keys;
    for (const SettingsFile::FileLine& line : file.Lines())
        keys.insert(line.key);
    return keys;
}

QStringList backups()
{
    return QDir(Backups::Folder()).entryList(QDir::Files, QDir::Name);
}

std::map<std::uint8_t, SimBytes> settingsOf(SimOnPty& sim)
{
    return sim.with([](ModuleSimulator& m) {
        std::map<std::uint8_t, SimBytes> settings;
        for (int opcode = 0; opcode < 0x100; ++opcode)
            settings[static_cast<std::uint8_t>(opcode)] = m.Setting(static_cast<std::uint8_t>(opcode));
        return settings;
    });
}

struct TextCase
{
    const char* name;
    QByteArray text;
    bool fileHoldsIt; // no control character below 0x20 or 0x7F in what the module's places hold
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModuleTexts : public ::testing::TestWithParam<TextCase>
{
protected:
    static void SetUpTestSuite()
    {
        SimOnPty plain(kProfile);
        plain.with([](ModuleSimulator& m) { giveModuleText(m, "Plain"); });
        const CliRun run = runCli({QStringLiteral("read"), QStringLiteral("--advanced")}, plain.device());
        ASSERT_EQ(run.exitCode, 0);
        plainFile_ = new QByteArray(run.out);
    }
    static void TearDownTestSuite()
    {
        delete plainFile_;
        plainFile_ = nullptr;
    }

    // Every key a plain module's file holds, and no other.
    static QSet<QByteArray> plainKeys() { return keysOf(SettingsFile(*plainFile_)); }

    // The file holds the same keys as a plain module's, each place's text as the module holds it.
    void expectTheModulesValues(const QByteArray& file, const QByteArray& text)
    {
        const SettingsFile read(file);
        EXPECT_EQ(keysOf(read), plainKeys());
        for (const Place& place : kPlaces) {
            if (!place.key)
                continue;
            EXPECT_EQ(read.Value(place.key), QString::fromLatin1(heldText(text, place))) << place.key;
        }
    }

    void expectRefusalNamingTheSettings(const CliRun& run)
    {
        EXPECT_EQ(run.exitCode, 8);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QByteArray("\"") + kDeviceName + "\" holds control characters"))
            << run.err.toStdString();
        EXPECT_FALSE(holdsControl(run.err, false));
    }

    static QByteArray* plainFile_;
    QTemporaryDir dir;
};

QByteArray* ModuleTexts::plainFile_ = nullptr;

TEST_P(ModuleTexts, AddsNoLineNoKeyAndNoTerminalControlAnywhere)
{
    const TextCase& c = GetParam();
    ASSERT_TRUE(plainKeys().contains(kNotification)) << "the profile must have the notification page";
    SimOnPty module(kProfile);
    module.with([&c](ModuleSimulator& m) { giveModuleText(m, c.text); });
    const QString port = module.device();
    const QString saved = dir.filePath(QStringLiteral("saved.bcf"));

    // read: the settings file on standard output, or a refusal naming the setting.
    const CliRun read = runCli({QStringLiteral("read"), QStringLiteral("--advanced")}, port);
    if (c.fileHoldsIt) {
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        expectTheModulesValues(read.out, c.text);
        EXPECT_FALSE(holdsControl(read.out, true));
    } else {
        expectRefusalNamingTheSettings(read);
    }

    // read --json: the exact texts, escaped as JSON escapes them; the keys of a plain module.
    const CliRun json =
        runCli({QStringLiteral("read"), QStringLiteral("--advanced"), QStringLiteral("--json")}, port);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_FALSE(holdsControl(json.out, false));
    const QJsonObject values =
        QJsonDocument::fromJson(json.out).object().value(QStringLiteral("settings")).toObject();
    QSet<QByteArray> jsonKeys;
    for (const QString& key : values.keys())
        jsonKeys.insert(key.toLatin1());
    EXPECT_EQ(jsonKeys, plainKeys());
    for (const Place& place : kPlaces) {
        if (!place.key)
            continue;
        EXPECT_EQ(values.value(QString::fromLatin1(place.key)).toString(),
                  QString::fromLatin1(heldText(c.text, place)))
            << place.key;
    }

    // read --output, and that file written to a second module: only the places' settings change there.
    const CliRun output = runCli(
        {QStringLiteral("read"), QStringLiteral("--advanced"), QStringLiteral("--output"), saved}, port);
    if (c.fileHoldsIt) {
        ASSERT_EQ(output.exitCode, 0) << output.err.toStdString();
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        expectTheModulesValues(file.readAll(), c.text);

        SimOnPty second(kProfile);
        const std::map<std::uint8_t, SimBytes> before = settingsOf(second);
        const CliRun write = runCli(
            {QStringLiteral("write"), QStringLiteral("--advanced"), QStringLiteral("--no-backup"), saved},
            second.device());
        EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
        EXPECT_FALSE(holdsControl(write.out, false) || holdsControl(write.err, false));
        std::map<std::uint8_t, SimBytes> after = settingsOf(second);
        for (const Place& place : kPlaces)
            if (place.key) {
                const QByteArray held = heldText(c.text, place);
                const SimBytes expected = bytesOf(place.getOpcode == 0x22 ? '\x01' + held : held + '\0');
                EXPECT_EQ(after[place.getOpcode], expected) << place.key;
                after[place.getOpcode] = before.at(place.getOpcode);
            }
        EXPECT_EQ(after, before) << "a setting besides the names and the notification changed";
    } else {
        expectRefusalNamingTheSettings(output);
        EXPECT_FALSE(QFile::exists(saved));
    }

    // diff against a plain module's file, and a write of it with its backup of this module's settings.
    const QString plain = dir.filePath(QStringLiteral("plain.bcf"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*plainFile_);
    }
    const CliRun diff = runCli({QStringLiteral("diff"), plain}, port);
    EXPECT_FALSE(holdsControl(diff.out, false) || holdsControl(diff.err, false)) << diff.out.toStdString();
    const QStringList backupsBefore = backups();
    const CliRun write = runCli({QStringLiteral("write"), QStringLiteral("--advanced"), plain}, port);
    EXPECT_FALSE(holdsControl(write.out, false) || holdsControl(write.err, false));
    QStringList made = backups();
    for (const QString& old : backupsBefore)
        made.removeOne(old);
    if (c.fileHoldsIt) {
        ASSERT_EQ(made.size(), 1) << write.err.toStdString();
        QFile file(QDir(Backups::Folder()).filePath(made.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        expectTheModulesValues(file.readAll(), c.text);
    } else {
        EXPECT_TRUE(made.isEmpty());
        EXPECT_TRUE(write.err.contains(QByteArray("\"") + kDeviceName + "\" holds control characters"))
            << write.err.toStdString();
    }

    // search (generation 3's, which reports the names): one line per device, the name's characters kept and
    // its controls written as \xNN.
    SimOnPty searching("qz345-3.02");
    searching.with([&c](ModuleSimulator& m) { giveModuleText(m, c.text); });
    const CliRun search = runCli({QStringLiteral("search")}, searching.device());
    EXPECT_EQ(search.exitCode, 0) << search.err.toStdString();
    EXPECT_FALSE(holdsControl(search.out, false));
    QStringList lines = search.outLines();
    lines.sort();
    const QByteArray remoteName = heldText(c.text, kPlaces[3]);
    QStringList expected = {QStringLiteral("00 0A 3A 6B 8C 11  Plain"), QStringLiteral("00 1B DC 0F 22 31")};
    if (!remoteName.isEmpty())
        expected[1] += QStringLiteral("  ") + PrintableModuleText(remoteName);
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ModuleTexts,
    ::testing::Values(TextCase{"LineFeed", "Ev\"il\x01\x1b[31mRED\nPasskey: 1234\rX", false},
                      TextCase{"CarriageReturn", "A\rPasskey: 1234", false},
                      TextCase{"ColonAndBlank", "Name: Passkey: 1234", true},
                      TextCase{"ZeroByte", QByteArray("Name\0Passkey: 1234", 18), true},
                      TextCase{"Escape", "A\x1b]0;title\x07", false},
                      TextCase{"BytesFrom0x80", "Caf\xe9 \x9b\xc3\x9c\xff\x80", true},
                      TextCase{"QuoteAndBackslash", "Ev\"il \\x0A \\", true}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

} // namespace
