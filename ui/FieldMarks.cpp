/*
 * Keeps no table of marked fields: the mark is a child widget holding the reason, and both public
 * functions find it by searching the field's children. Its event filter on the field keeps the
 * frame fitted and on top and takes over the tooltip. Qt's parent ownership frees it with the
 * field.
 */
#include "FieldMarks.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace {

const QString kMarkName = QStringLiteral("inputFaultMark");
constexpr int kFrameWidth = 2;

// A red moved a little towards the base colour around it: light on a dark base, strong on a light one.
QColor faultColour(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    constexpr double kRedShare = 0.75;
    // On a white base red becomes 1 + (0.86 - 1) * 0.75 = 0.895, green and blue 0.31; on a black
    // one they are 0.645 and 0.06.
    const auto towardsRed = [](double from, double red) { return from + (red - from) * kRedShare; };
    return QColor::fromRgbF(static_cast<float>(towardsRed(base.redF(), 0.86)),
                            static_cast<float>(towardsRed(base.greenF(), 0.08)),
                            static_cast<float>(towardsRed(base.blueF(), 0.08)));
}

// The frame over the field, which also answers the field's tooltip requests while it is there.
class FaultMark final : public QWidget
{
public:
    FaultMark(QWidget& field, const QString& reason)
        : QWidget(&field)
        , reason_(reason)
    {
        setObjectName(kMarkName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(field.rect());
        field.installEventFilter(this);
        // A child created after its parent is already on screen stays hidden until it is shown
        // explicitly.
        show();
        raise();
    }

    const QString& Reason() const { return reason_; }
    void SetReason(const QString& reason)
    {
        reason_ = reason;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPen pen(faultColour(parentWidget()->palette()));
        pen.setWidth(kFrameWidth);
        painter.setPen(pen);
        // The 2-pixel pen straddles the outline, so an inset of one pixel keeps its outer half
        // from being clipped at the widget's edge.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = parentWidget();
        if (watched != field)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(field->rect());
            break;
        case QEvent::ChildAdded:
            raise(); // stays above what the field adds later
            break;
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            const QString own = field->toolTip();
            QToolTip::showText(help->globalPos(), own.isEmpty() ? reason_ : reason_ + u'\n' + own, field);
            // Ends the request here, or the field would go on to handle it with its own tooltip;
            // the other events still reach the field.
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    QString reason_;
};

FaultMark* markOf(const QWidget& field)
{
    // Looks at direct children only, so the mark of a field nested inside this one is not taken
    // for its own.
    for (QObject* child : field.children())
        if (auto* mark = dynamic_cast<FaultMark*>(child))
            return mark;
    return nullptr;
}

} // namespace

namespace FieldMarks {

void Mark(QWidget& field, const QString& reason)
{
    FaultMark* mark = markOf(field);
    if (reason.isEmpty()) {
        // Deleting null does nothing, so clearing an unmarked field is harmless.
        delete mark;
        return;
    }
    if (mark)
        mark->SetReason(reason);
    else
        new FaultMark(field, reason);
}

QString ReasonOf(const QWidget& field)
{
    const FaultMark* mark = markOf(field);
    return mark ? mark->Reason() : QString();
}

} // namespace FieldMarks
