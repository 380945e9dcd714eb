// The six boxes of a Bluetooth address on every page that has them, through the real main window with the
// keys sent to the focused box: a whole address typed or pasted into any box fills all six, a paste that is
// no address is refused with the beep and changes nothing, and Ctrl+C copies the whole address.

#include "ConEpSetHandler.h"
#include "ConSetHandler.h"
#include "ConnectingView.h"
#include "ConnectionView.h"
#include "EndpSetHandler.h"
#include "EndpointView.h"
#include "KeyFilter.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

const BtAddress kTyped{0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13};
const QString kFileForm = QStringLiteral("00 1A 7D DA 71 13");

// One page with address boxes: its module, its boxes, how its boxes are made editable, and the address
// it holds.
struct AddressPage
{
    const char* name;
    const char* profile;
    const char* prefix; // the boxes are prefix1 to prefix6
    std::function<QWidget*(TMainForm* MainForm)> makeEditable;
    std::function<BtAddress(TMainForm* MainForm)> held;
};

void PrintTo(const AddressPage& page, std::ostream* out)
{
    *out << page.name;
}

const AddressPage kPages[] = {
    {"Endpoint", "qz345-3.02", "ea",
     [](TMainForm* MainForm) {
         EndpSetHandler& page = *MainForm->endpSetHandler;
         page.EndpointMode = 1;
         page.SecurityMode = 1;
         page.AcceptAll = 0;
         MainForm->endpointView->UpdateView();
         return MainForm->endpointView->Page();
     },
     [](TMainForm* MainForm) { return MainForm->endpSetHandler->AcceptAddress; }},
    {"Connecting", "qz345-3.02", "ca",
     [](TMainForm* MainForm) {
         ConSetHandler& page = *MainForm->conSetHandler;
         page.ConnectingMode = 1;
         page.SecurityMode = 1;
         MainForm->connectingView->UpdateView();
         return MainForm->connectingView->Page();
     },
     [](TMainForm* MainForm) { return MainForm->conSetHandler->ConnectAddress; }},
    {"Connection", "qz345-4.01", "ConEpca",
     [](TMainForm* MainForm) {
         MainForm->conEpSetHandler->Master = 1;
         ConnectionView& view = *MainForm->connectionView;
         view.UpdateView();
         return view.Page();
     },
     [](TMainForm* MainForm) { return MainForm->conEpSetHandler->ConnectAddress; }},
};

class AddressBoxes : public MainWindowFixture, public ::testing::WithParamInterface<AddressPage>
{
protected:
    void SetUp() override
    {
        readFirst(GetParam().profile);
        QWidget* page = GetParam().makeEditable(MainForm);
        MainForm->show();
        control<QTabWidget>("PageControl1")->setCurrentWidget(page);
        QApplication::setActiveWindow(MainForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
        for (int i = 0; i < 6; ++i) {
            boxes[static_cast<std::size_t>(i)] =
                control<QLineEdit>(QStringLiteral("%1%2").arg(GetParam().prefix).arg(i + 1).toLatin1());
            ASSERT_TRUE(boxes[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(boxes[static_cast<std::size_t>(i)]->isEnabled());
        }
        previousBeep = SetKeyBeep([this] { ++beeps; });
    }
    void TearDown() override
    {
        SetKeyBeep(previousBeep);
        MainWindowFixture::TearDown();
    }

    // The box gets the focus as a click or Tab gives it, its text selected.
    void focus(int box)
    {
        boxes[static_cast<std::size_t>(box)]->setFocus(Qt::TabFocusReason);
        boxes[static_cast<std::size_t>(box)]->selectAll();
        ASSERT_EQ(QApplication::focusWidget(), boxes[static_cast<std::size_t>(box)]);
    }
    // Each character to whichever widget has the focus, as a keyboard types.
    static void typeToFocus(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void pressToFocus(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    QStringList texts() const
    {
        QStringList result;
        for (const QLineEdit* box : boxes)
            result << box->text();
        return result;
    }
    void show(const BtAddress& address)
    {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(QString::asprintf("%02X", address[i]));
    }

    std::array<QLineEdit*, 6> boxes{};
    int beeps = 0;
    KeyBeep previousBeep;
};

const QStringList kTypedTexts{"00", "1A", "7D", "DA", "71", "13"};
const QStringList kAddressForms{"00:1A:7D:DA:71:13", "00-1a-7d-da-71-13", "001A7dDA7113",
                                "00 1A 7D DA 71 13"};

// Typed key by key into the first box, into the fourth (typing goes on from there), or with every key sent
// to the fourth box itself: all six show the address and the page holds it.
TEST_P(AddressBoxes, AnAddressTypedIntoAnyBoxFillsAllSix)
{
    for (const QString& form : kAddressForms)
        for (const int start : {0, 3}) {
            for (const bool toOneBox : {false, true}) {
                SCOPED_TRACE(testing::Message() << form.toStdString() << " from box " << start + 1
                                                << (toOneBox ? ", every key to that box" : ""));
                show({0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
                focus(start);
                if (toOneBox)
                    QTest::keyClicks(boxes[static_cast<std::size_t>(start)], form);
                else
                    typeToFocus(form);
                EXPECT_EQ(texts(), kTypedTexts);
                EXPECT_EQ(GetParam().held(MainForm), kTyped);
            }
        }
    EXPECT_EQ(beeps, 0);
}

// Ctrl+V with a whole address on the clipboard, in any box: all six; anything else is refused with the
// beep and leaves every box and the page's address as they were.
TEST_P(AddressBoxes, PastingFillsAllSixOrIsRefusedWithABeep)
{
    for (const QString& form : kAddressForms + QStringList{QStringLiteral("  00:1A:7D:DA:71:13\r\n")})
        for (const int box : {0, 2, 5}) {
            SCOPED_TRACE(testing::Message() << form.toStdString() << " into box " << box + 1);
            show({0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
            focus(box);
            QGuiApplication::clipboard()->setText(form);
            pressToFocus(Qt::Key_V);
            EXPECT_EQ(texts(), kTypedTexts);
            EXPECT_EQ(GetParam().held(MainForm), kTyped);
        }
    EXPECT_EQ(beeps, 0);

    const BtAddress before{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    const QStringList refused{"00:1A:7D:DA:71", "00:1A:7D:DA:71:1G", "00:1A-7D:DA:71:13",  "001A7DDA71134",
                              "hello",          "0:1A:7D:DA:71:13",  "00:1A:7D:DA:71:13:", "1A2"};
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        show(before);
        focus(2);
        boxes[2]->deselect();
        const int beepsBefore = beeps;
        QGuiApplication::clipboard()->setText(text);
        pressToFocus(Qt::Key_V);
        EXPECT_EQ(texts(), (QStringList{"11", "22", "33", "44", "55", "66"}));
        EXPECT_EQ(GetParam().held(MainForm), before);
        EXPECT_EQ(beeps, beepsBefore + 1);
    }
}

// Ctrl+C with nothing or the whole box selected copies the whole address in the settings file's form; a
// part of a box copies that part, as in any edit.
TEST_P(AddressBoxes, CopyTakesTheWholeAddress)
{
    show(kTyped);
    const struct
    {
        const char* selection;
        std::function<void(QLineEdit&)> select;
        QString copied;
    } cases[] = {
        {"none", [](QLineEdit& box) { box.deselect(); }, kFileForm},
        {"whole box", [](QLineEdit& box) { box.selectAll(); }, kFileForm},
        {"one digit", [](QLineEdit& box) { box.setSelection(0, 1); }, QStringLiteral("1")},
    };
    for (const auto& c : cases)
        for (const int box : {1, 5}) {
            SCOPED_TRACE(testing::Message() << c.selection << " in box " << box + 1);
            QGuiApplication::clipboard()->clear();
            focus(box);
            c.select(*boxes[static_cast<std::size_t>(box)]);
            pressToFocus(Qt::Key_C);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
        }
    EXPECT_EQ(texts(), kTypedTexts) << "copying changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Pages, AddressBoxes, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<AddressPage>& row) { return row.param.name; });

} // namespace
