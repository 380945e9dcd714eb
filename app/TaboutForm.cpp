#include "TaboutForm.h"

#include "KestravaVersion.h"
#include "Links.h"
#include "Prompts.h"
#include "ui_TaboutForm.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
// The picture's size in device-independent pixels.
constexpr QSize kPictureSize(112, 140);

void drawAntenna(QPainter& p)
{
    // Radio waves around the tip.
    QPen wave(QColor(0x2f, 0x7d, 0xd1), 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    const QPointF tip(84, 14);
    for (int i = 1; i <= 3; ++i) {
        // Radii 7, 14 and 21 with opacity 200, 145 and 90, so the waves fade outwards. More than
        // four rings would take the opacity below zero.
        const qreal r = 7.0 * i;
        const QRectF arc(tip.x() - r, tip.y() - r, 2 * r, 2 * r);
        wave.setColor(QColor(0x2f, 0x7d, 0xd1, 255 - 55 * i));
        p.setPen(wave);
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock: this arc
        // runs from 20 to 70 degrees, the next from 110 to 160, leaving a gap straight above the
        // tip.
        p.drawArc(arc, 20 * 16, 50 * 16);
        p.drawArc(arc, 110 * 16, 50 * 16);
    }
    // The rod, its ball tip and the connector it sits in.
    p.setPen(QPen(QColor(0x3a, 0x3a, 0x3a), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(84, 16), QPointF(84, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x3a, 0x3a));
    p.drawEllipse(tip, 3.6, 3.6);
    // The gradient spans x 77 to 91, the edges of the connector below; move both together.
    QLinearGradient gold(77, 0, 91, 0);
    gold.setColorAt(0, QColor(0xb8, 0x86, 0x2b));
    gold.setColorAt(0.5, QColor(0xf2, 0xd2, 0x7a));
    gold.setColorAt(1, QColor(0xa8, 0x76, 0x1f));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(77, 36, 14, 10), 2, 2);
}

void drawBoard(QPainter& p)
{
    const QRectF board(12, 44, 88, 76);
    QLinearGradient green(board.topLeft(), board.bottomRight());
    green.setColorAt(0, QColor(0x2a, 0x8a, 0x6e));
    green.setColorAt(1, QColor(0x17, 0x5c, 0x4a));
    p.setPen(QPen(QColor(0x10, 0x45, 0x37), 1.5));
    p.setBrush(green);
    p.drawRoundedRect(board, 5, 5);
    // Mounting holes.
    p.setPen(QPen(QColor(0xd9, 0xc0, 0x7a), 1.5));
    p.setBrush(QColor(0x0d, 0x33, 0x29));
    p.drawEllipse(QPointF(20, 52), 3, 3);
    p.drawEllipse(QPointF(92, 112), 3, 3);
    // A trace from the radio to the antenna connector.
    p.setPen(QPen(QColor(0xc9, 0xa8, 0x55), 1.6));
    // Runs down from the connector's lower edge at y 46, on the same x as the rod.
    p.drawLine(QPointF(84, 46), QPointF(84, 56));
}

void drawShield(QPainter& p)
{
    const QRectF can(24, 56, 56, 42);
    QLinearGradient metal(can.topLeft(), can.bottomRight());
    metal.setColorAt(0, QColor(0xf4, 0xf5, 0xf7));
    metal.setColorAt(0.55, QColor(0xc4, 0xc8, 0xcf));
    metal.setColorAt(1, QColor(0x9a, 0x9f, 0xa8));
    p.setPen(QPen(QColor(0x7a, 0x80, 0x8a), 1.2));
    p.setBrush(metal);
    p.drawRoundedRect(can, 3, 3);
    QFont font = p.font();
    font.setBold(true);
    // A pixel size, so the text fits the can whatever the font size of the desktop.
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0x4a, 0x50, 0x5a));
    p.drawText(can, Qt::AlignCenter, QStringLiteral("QZ"));
}

void drawLedAndParts(QPainter& p)
{
    // The gradient ends fully transparent at radius 7, the radius of the circle drawn with it, so
    // the glow has no visible edge.
    QRadialGradient glow(QPointF(89, 64), 7);
    glow.setColorAt(0, QColor(0x9c, 0xff, 0x8a));
    glow.setColorAt(0.45, QColor(0x3d, 0xd6, 0x3a));
    glow.setColorAt(1, QColor(0x3d, 0xd6, 0x3a, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(89, 64), 7, 7);
    p.setBrush(QColor(0x26, 0x26, 0x26));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(28 + 16 * i, 104, 9, 5));
}

void drawPins(QPainter& p)
{
    p.setPen(Qt::NoPen);
    // One gradient 4 wide, the width of a pin, repeats from x 0 across the whole picture. The pins
    // are 11.5 apart, so the shine shifts: the pin at 20 starts a period, the one at 31.5 starts
    // 3.5 into one.
    QLinearGradient gold(0, 0, 4, 0);
    gold.setSpread(QGradient::RepeatSpread);
    gold.setColorAt(0, QColor(0xb8, 0x86, 0x2b));
    gold.setColorAt(0.5, QColor(0xf2, 0xd2, 0x7a));
    gold.setColorAt(1, QColor(0xa8, 0x76, 0x1f));
    p.setBrush(gold);
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(20 + 11.5 * i, 118, 4, 20));
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawRoundedRect(QRectF(16, 116, 80, 8), 1.5, 1.5);
}

// A stylised serial module: a board with a shield can, an LED, a pin header and an antenna sending.
QPixmap drawModulePicture(qreal devicePixelRatio)
{
    // The pixmap is sized in physical pixels, 224 by 280 at a ratio of 2; setting the ratio before
    // painting keeps the drawing coordinates at 112 by 140.
    QPixmap picture(kPictureSize * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Later parts cover earlier ones: the board, down to y 120, hides the tops of the pins, which
    // start at 118, and the antenna's connector overlaps the board's upper edge.
    drawPins(p);
    drawBoard(p);
    drawAntenna(p);
    drawShield(p);
    drawLedAndParts(p);
    return picture;
}
} // namespace

TaboutForm::TaboutForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TaboutForm)
{
    ui->setupUi(this);
    // The project's version number, the one --version shows.
    ui->Version->setText(tr("Version %1").arg(QStringLiteral(KESTRAVA_VERSION)));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    QFont title = ui->ProductName->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    ui->ProductName->setFont(title);

    QFont link = ui->Comments->font();
    link.setUnderline(true);
    ui->Comments->setFont(link);
    ui->Comments->setForegroundRole(QPalette::Link);
    ui->Comments->installEventFilter(this);

    ui->Image1->setPixmap(drawModulePicture(devicePixelRatioF()));
    connect(ui->OKButton, &QPushButton::clicked, this, &TaboutForm::OKButtonClick);
}

TaboutForm::~TaboutForm() = default;

int TaboutForm::ShowModal()
{
    // The form can be shown repeatedly; without this, an Accepted left from an earlier showing
    // could be returned.
    setResult(QDialog::Rejected);
    Prompts::RunModal(*this);
    return result();
}

void TaboutForm::showEvent(QShowEvent* event)
{
    // Before the base class, which would otherwise place the dialog itself; the move in
    // centreOnParent marks it as already placed.
    FormShow();
    QDialog::showEvent(event);
}

// The web address may have been changed in the settings since the last showing.
void TaboutForm::FormShow()
{
    // The order matters: the address decides the width, adjustSize fits the box to it, and only
    // then is the frame to centre known.
    ui->Comments->setText(Links::WebSite().toDisplayString());
    ui->OKButton->setFocus();
    adjustSize();
    centreOnParent();
}

void TaboutForm::centreOnParent()
{
    QRect area;
    if (const QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither a parent nor a screen the area is a null rectangle, and the dialog stays where
    // it is.
    if (!area.isValid())
        return;
    // Measured with title bar and borders, as move() expects for a window. A frame of 300 by 200
    // over a parent frame of 1000 by 800 at 0,0 lands at 350,300.
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

bool TaboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Comments && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The label also gets the release when the mouse was dragged off it after the press, so
        // the position is checked: letting go outside opens nothing.
        if (mouse->button() == Qt::LeftButton && ui->Comments->rect().contains(mouse->position().toPoint())) {
            CommentsClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TaboutForm::OKButtonClick()
{
    accept();
}

void TaboutForm::CommentsClick()
{
    // Asks for the address again rather than parsing the label, whose text is a display form that
    // can leave out parts of the URL.
    Links::Open(Links::WebSite(), this);
}
