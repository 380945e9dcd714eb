// The Serial port page as a user works it: a choice in each drop-down list marks the page modified and
// changes that one setting, a list that is disabled takes no choice, and the value edit beeps only for a
// digit beyond the fourth.

#include "GenSetHandler.h"
#include "KeyFilter.h"
#include "PageFixture.h"
#include "SerSetHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct Held
{
    int baud, parity, dataBits, stopBits, flow, userEnabled;
    std::uint32_t userValue;
    bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h)
{
    return out << "{baud " << h.baud << ", parity " << h.parity << ", data " << h.dataBits << ", stop "
               << h.stopBits << ", flow " << h.flow << ", user " << h.userEnabled << '/' << h.userValue
               << '}';
}

class SerialChoices : public PageFixture
{
protected:
    // A module whose lists are all open to the user (flow control is not fixed), read as the main window
    // reads it.
    void SetUp() override
    {
        PageFixture::SetUp();
        connectTo("p5-4.00");
        attach(general);
        attach(handler);
        ASSERT_EQ(general.ReadFromDevice(), 1);
        handler.FirmwareKnown = general.FirmwareKnown;
        handler.FamilyQZ300 = general.FamilyQZ300;
        handler.ProductId5 = general.ProductId5;
        handler.AdvancedShown = 1;
        ASSERT_EQ(handler.ReadFromDevice(), 1);
        handler.UpdateView();
        handler.Modified = 0;
    }
    Held held() const
    {
        return {handler.BaudIndex,   handler.Parity,          handler.DataBits,     handler.StopBits,
                handler.FlowControl, handler.UserBaudEnabled, handler.UserBaudValue};
    }
    template <class T>
    T* control(const char* name)
    {
        return controlOf<T>(handler, name);
    }

    GenSetHandler general;
    SerSetHandler handler;
};

TEST_F(SerialChoices, EachListChangesItsOwnSettingAlone)
{
    struct Row
    {
        const char* box;
        Qt::Key key;
        const char* shown; // the entry shown afterwards
        int Held::*setting;
        int value; // the setting afterwards
    };
    // The module holds 57600, even parity, 8 data bits, 2 stop bits, flow control off.
    const Row rows[] = {
        {"BaudrateBox", Qt::Key_Down, "115200", &Held::baud, 7},
        {"BaudrateBox", Qt::Key_End, "230400", &Held::baud, 8},
        {"BaudrateBox", Qt::Key_Home, "2400", &Held::baud, 1},
        {"ParityBox", Qt::Key_Up, "Odd", &Held::parity, 1},
        {"ParityBox", Qt::Key_Home, "None", &Held::parity, 0},
        {"stopBitsBox", Qt::Key_Up, "1", &Held::stopBits, 1},
        {"flowBox", Qt::Key_Down, "On", &Held::flow, 1},
    };
    const Held read = held();
    ASSERT_EQ(read, (Held{6, 2, 8, 2, 0, 0, 0}));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.shown);
        auto* box = control<QComboBox>(row.box);
        QTest::keyClick(box, row.key); // as the user picks the entry from the keyboard
        EXPECT_EQ(box->currentText(), QString::fromLatin1(row.shown));
        EXPECT_EQ(handler.Modified, 1);
        Held expected = read;
        expected.*row.setting = row.value;
        EXPECT_EQ(held(), expected);

        // Back to what was read, for the next row.
        handler.BaudIndex = read.baud;
        handler.Parity = read.parity;
        handler.StopBits = read.stopBits;
        handler.FlowControl = read.flow;
        handler.UpdateView();
        handler.Modified = 0;
    }
}

// The data bits are not configurable: the list is disabled and a key there changes nothing.
TEST_F(SerialChoices, TheDisabledListTakesNoChoice)
{
    auto* dataBits = control<QComboBox>("dataBitsBox");
    ASSERT_FALSE(dataBits->isEnabled());
    const Held before = held();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home})
        QTest::keyClick(dataBits, key);
    EXPECT_EQ(dataBits->currentText(), QStringLiteral("8"));
    EXPECT_EQ(handler.Modified, 0);
    EXPECT_EQ(held(), before);
}

TEST_F(SerialChoices, ValueEditBeepsOnlyBeyondTheFourthDigit)
{
    handler.Page()->show();
    control<QCheckBox>("udbEnabled")->click();
    auto* value = control<QLineEdit>("baudvalue");
    value->clear();
    int beeps = 0;
    const KeyBeep previous = SetKeyBeep([&beeps] { ++beeps; });

    QTest::keyClicks(value, QStringLiteral("2x2-"));
    EXPECT_EQ(beeps, 0); // a letter or sign among fewer than four characters is refused silently
    QTest::keyClicks(value, QStringLiteral("51"));
    EXPECT_EQ(value->text(), QStringLiteral("2251"));
    EXPECT_EQ(beeps, 0);
    QTest::keyClicks(value, QStringLiteral("9x"));
    EXPECT_EQ(value->text(), QStringLiteral("2251"));
    EXPECT_EQ(beeps, 2); // beyond the fourth, every key beeps
    QTest::keyClick(value, Qt::Key_Backspace);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(handler.UserBaudValue, 225u);
    SetKeyBeep(previous);
}

} // namespace
