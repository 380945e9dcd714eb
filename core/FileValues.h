#pragma once
// Taking a page's values from a settings file. Each function looks up one key and converts its text by
// one of the rules the pages share; what the page made of a text it did not take as it stands is noted on
// the file (SettingsFile::LoadNote), so that the load report says what each line gave: a value taken as
// another one, or a setting left as it was. A missing key gives nothing and notes nothing.

#include "SettingsFile.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace FileValues {

// The texts a page knows for a key, as it saves them.
using Texts = std::span<const char* const>;

// The index of the text the line holds exactly; any other text leaves the setting as it was.
std::optional<int> Choice(const SettingsFile& file, std::string_view key, Texts texts);
// The index of the text the line holds exactly; any other text is taken as the choice `fallback`.
std::optional<int> ChoiceOr(const SettingsFile& file, std::string_view key, Texts texts, int fallback);
// 1 for "Yes"; any other text is taken as No (0).
std::optional<std::uint8_t> YesOrNo(const SettingsFile& file, std::string_view key);
// 1 for "Yes", 0 for "No"; any other text leaves the setting as it was.
std::optional<std::uint8_t> YesNo(const SettingsFile& file, std::string_view key);
// A signed decimal whole number (StrToIntDef); -1 and text that is not a number leave the setting as it
// was.
std::optional<int> Number(const SettingsFile& file, std::string_view key);
// A whole number from `min` to `max`; anything else leaves the setting as it was.
std::optional<int> NumberWithin(const SettingsFile& file, std::string_view key, int min, int max);

// A line the page does not take in its present state (a setting of a device mode or a feature that the
// file or the module leaves off): looked up, and noted as not taken when the file has it.
void NotTakenHere(const SettingsFile& file, std::string_view key);

// Notes for the rules a page keeps of its own: the line's text was taken as `as` (as the page saves it),
// or it left the setting as it was.
void NoteTakenAs(const SettingsFile& file, std::string_view key, const QString& as, Texts known = {});
void NoteNotTaken(const SettingsFile& file, std::string_view key, Texts known = {});

} // namespace FileValues
