#include "FileValues.h"

namespace FileValues {
namespace {

constexpr std::array<const char*, 2> kYesNo{"Yes", "No"};

QStringList textList(Texts texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromLatin1(text);
    return list;
}

int indexOf(Texts texts, const QString& text)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (text == QLatin1String(texts[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace

void NoteTakenAs(const SettingsFile& file, std::string_view key, const QString& as, Texts known)
{
    file.NoteLoad(key, SettingsFile::LoadNote{as, textList(known)});
}

void NoteNotTaken(const SettingsFile& file, std::string_view key, Texts known)
{
    file.NoteLoad(key, SettingsFile::LoadNote{std::nullopt, textList(known)});
}

void NotTakenHere(const SettingsFile& file, std::string_view key)
{
    if (LookupSetting(file, key))
        NoteNotTaken(file, key);
}

std::optional<int> Choice(const SettingsFile& file, std::string_view key, Texts texts)
{
    const std::optional<QString> text = LookupSetting(file, key);
    if (!text)
        return std::nullopt;
    const int index = indexOf(texts, *text);
    if (index == -1) {
        NoteNotTaken(file, key, texts);
        return std::nullopt;
    }
    return index;
}

std::optional<int> ChoiceOr(const SettingsFile& file, std::string_view key, Texts texts, int fallback)
{
    const std::optional<QString> text = LookupSetting(file, key);
    if (!text)
        return std::nullopt;
    if (const int index = indexOf(texts, *text); index != -1)
        return index;
    NoteTakenAs(file, key, QString::fromLatin1(texts[static_cast<std::size_t>(fallback)]), texts);
    return fallback;
}

std::optional<std::uint8_t> YesOrNo(const SettingsFile& file, std::string_view key)
{
    if (const std::optional<int> index = ChoiceOr(file, key, kYesNo, 1))
        return *index == 0 ? 1 : 0;
    return std::nullopt;
}

std::optional<std::uint8_t> YesNo(const SettingsFile& file, std::string_view key)
{
    if (const std::optional<int> index = Choice(file, key, kYesNo))
        return *index == 0 ? 1 : 0;
    return std::nullopt;
}

std::optional<int> Number(const SettingsFile& file, std::string_view key)
{
    const std::optional<QString> text = LookupSetting(file, key);
    if (!text)
        return std::nullopt;
    const int value = StrToIntDef(*text, -1);
    if (value == -1) {
        NoteNotTaken(file, key);
        return std::nullopt;
    }
    return value;
}

std::optional<int> NumberWithin(const SettingsFile& file, std::string_view key, int min, int max)
{
    const std::optional<QString> text = LookupSetting(file, key);
    if (!text)
        return std::nullopt;
    const std::optional<int> value = WholeNumberOf(*text);
    if (!value || *value < min || *value > max) {
        NoteNotTaken(file, key);
        return std::nullopt;
    }
    return value;
}

} // namespace FileValues
