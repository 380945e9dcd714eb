// The pages' settings tables and the table of settings that depend on a feature name the same lines: a key
// spelled differently in one of them would never be compared as the page saves it.
#include "ConEpSetHandler.h"
#include "ConSetHandler.h"
#include "DependentSettings.h"
#include "EndpSetHandler.h"
#include "GenSetHandler.h"
#include "HCMSetHandler.h"
#include "NotificationSetHandler.h"
#include "OtherSetHandler.h"
#include "PowerSetHandler.h"
#include "PsSetHandler.h"
#include "ScoSetHandler.h"
#include "SerSetHandler.h"
#include "SopSetHandler.h"
#include "SynchronousConnectionSetHandler.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>
#include <utility>

namespace {

using Line = std::pair<QString, QString>; // section, key

// Rows marked textOnly are skipped, so a line that appears in such rows alone does not count as
// known. Section and key go from Latin-1 to QString so that they compare with the strings of the
// dependent settings.
template <class Model>
void addLines(QSet<Line>& lines)
{
    for (const SettingRow<Model>& row : Model::Rows())
        if (!row.textOnly)
            lines.insert({QString::fromLatin1(row.section), QString::fromLatin1(row.key)});
}

// A page's table counts only if it is added here: a dependent setting found on a page left out
// would fail the test below. Lines that two pages share become one entry in the set.
QSet<Line> everyPagesLines()
{
    QSet<Line> lines;
    addLines<GenSetHandler>(lines);
    addLines<SerSetHandler>(lines);
    addLines<EndpSetHandler>(lines);
    addLines<ConSetHandler>(lines);
    addLines<ConEpSetHandler>(lines);
    addLines<PsSetHandler>(lines);
    addLines<PowerSetHandler>(lines);
    addLines<SopSetHandler>(lines);
    addLines<OtherSetHandler>(lines);
    addLines<ScoSetHandler>(lines);
    addLines<NotificationSetHandler>(lines);
    addLines<HCMSetHandler>(lines);
    addLines<SynchronousConnectionSetHandler>(lines);
    return lines;
}

TEST(SettingsTables, EveryDependentSettingAndEachOfItsConditionsIsARowOfAPage)
{
    const QSet<Line> lines = everyPagesLines();
    // A condition is looked up by its key alone, while the setting itself must match in section
    // and key together. A right key under a wrong section therefore fails the first check but
    // would pass the second.
    QSet<QString> keys;
    for (const Line& line : lines)
        keys.insert(line.second);
    for (const DependentSetting& setting : DependentSettings()) {
        SCOPED_TRACE((setting.section + u'/' + setting.key).toStdString());
        EXPECT_TRUE(lines.contains({setting.section, setting.key}));
        for (const SettingCondition& condition : setting.inEffectWhen)
            EXPECT_TRUE(keys.contains(condition.key)) << condition.key.toStdString();
    }
}

} // namespace
