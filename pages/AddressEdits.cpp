#include "AddressEdits.h"

#include "Accessibility.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QValidator>

namespace {

// The forms of a whole address a user types or pastes: six pairs with one separator throughout, or none.
const QRegularExpression& wholeAddressForms()
{
    static const QRegularExpression forms(
        QStringLiteral("^(?:[0-9A-F]{2}(?::[0-9A-F]{2}){5}|[0-9A-F]{2}(?:-[0-9A-F]{2}){5}|"
                       "[0-9A-F]{2}(?: [0-9A-F]{2}){5}|[0-9A-F]{12})$"),
        QRegularExpression::CaseInsensitiveOption);
    return forms;
}

const QRegularExpression& oneByte()
{
    static const QRegularExpression byte(QStringLiteral("^[0-9A-Fa-f]{0,2}$"));
    return byte;
}

bool isAddressSeparator(QChar typed)
{
    return typed == u':' || typed == u'-' || typed == u' ';
}

// What the six edits of one address share: the run of characters typed so far (which may become a whole
// address), the edit typing goes on in, and the filling of all six.
class AddressEditing final : public QObject
{
public:
    AddressEditing(const AddressEditSet& edits, QObject* parent)
        : QObject(parent)
    {
        for (std::size_t i = 0; i < edits.size(); ++i)
            edits_[i] = edits[i];
    }

    KeyVerdict Typed(QChar typed, const QLineEdit& receiver, KeyVerdict refusal);
    // A change of `edit`'s text to `input` that is not one byte, made by inserting text at `changeAt` in
    // place of `replaced` characters of `before`: when the inserted text is a whole address it fills all six
    // and the edit's own text becomes its byte (true); anything else is refused with the beep (false).
    bool TakePaste(QLineEdit& edit, const QString& before, qsizetype changeAt, qsizetype replaced,
                   QString& input);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(const QObject* edit) const;
    QLineEdit* at(int index) const { return edits_[static_cast<std::size_t>(index)]; }
    void moveOnTo(int index);
    void fill(const BtAddress& address);
    void endRun();
    KeyVerdict typeInto(int index, int receiver, QChar typed);
    void copyWholeAddress() const;

    std::array<QPointer<QLineEdit>, 6> edits_;
    QString run_;           // the characters typed since the run began
    int continueIn_ = -1;   // the edit the run goes on in, when typing moved on from where keys arrive
    bool movingOn_ = false; // the focus moves because typing moved on
};

class AddressByteValidator final : public QValidator
{
public:
    AddressByteValidator(QLineEdit& edit, AddressEditing& editing)
        : QValidator(&edit)
        , edit_(edit)
        , editing_(editing)
        , accepted_(edit.text())
    {
        // The edit tells its cursor and selection after each change, so these are where the next change
        // begins.
        connect(&edit, &QLineEdit::selectionChanged, this, [this] { noteCursor(); });
        connect(&edit, &QLineEdit::cursorPositionChanged, this, [this] { noteCursor(); });
        noteCursor();
    }

    // The edit holds the changed text already when it asks; the text it had is the one last accepted.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        if (!oneByte().match(input).hasMatch() &&
            !editing_.TakePaste(edit_, accepted_, changeAt_, replaced_, input))
            return Invalid;
        accepted_ = input;
        return Acceptable;
    }

private:
    void noteCursor()
    {
        changeAt_ = edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
        replaced_ = edit_.hasSelectedText() ? edit_.selectedText().size() : 0;
    }

    QLineEdit& edit_;
    AddressEditing& editing_;
    mutable QString accepted_;
    qsizetype changeAt_ = 0;
    qsizetype replaced_ = 0;
};

int AddressEditing::indexOf(const QObject* edit) const
{
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i] == edit)
            return static_cast<int>(i);
    return -1;
}

void AddressEditing::endRun()
{
    run_.clear();
    continueIn_ = -1;
}

// The run goes on with `typed` when it can still become a whole address; otherwise a new run begins with
// it. A run that is a whole address fills the six edits.
KeyVerdict AddressEditing::Typed(QChar typed, const QLineEdit& receiver, KeyVerdict refusal)
{
    const int receiverIndex = indexOf(&receiver);
    if (receiverIndex < 0)
        return KeyVerdict::Accept;
    if (IsBackspaceKey(typed)) {
        endRun();
        return KeyVerdict::Accept;
    }
    if (!IsHexDigitKey(typed) && !isAddressSeparator(typed)) {
        endRun();
        return refusal;
    }
    const QString candidate = run_ + typed;
    const QRegularExpressionMatch match =
        wholeAddressForms().match(candidate, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch()) {
        endRun();
        if (const std::optional<BtAddress> address = ParsePastedAddress(candidate))
            fill(*address);
        return KeyVerdict::Refuse; // the key was taken: the six edits show it
    }
    if (match.hasPartialMatch()) {
        run_ = candidate;
    } else {
        run_ = IsHexDigitKey(typed) ? QString(typed) : QString();
        continueIn_ = -1;
    }
    const int index = continueIn_ >= 0 ? continueIn_ : receiverIndex;
    return typeInto(index, receiverIndex, typed);
}

// A digit goes into edit `index` while it has room (or a selection to replace), else into the next one; a
// separator moves on to the next edit once this one holds something.
KeyVerdict AddressEditing::typeInto(int index, int receiver, QChar typed)
{
    QLineEdit* edit = at(index);
    if (!edit)
        return KeyVerdict::Refuse;
    const bool full = edit->text().size() >= 2 && !edit->hasSelectedText();
    if (isAddressSeparator(typed)) {
        if (!edit->text().isEmpty() && index + 1 < static_cast<int>(edits_.size()))
            moveOnTo(index + 1);
        return KeyVerdict::Refuse;
    }
    if (full) {
        if (edit->cursorPosition() < edit->text().size() || index + 1 >= static_cast<int>(edits_.size()))
            return KeyVerdict::Refuse; // the rest of a whole address may still come
        moveOnTo(index + 1);
        edit = at(index + 1);
        index = index + 1;
    }
    if (index == receiver)
        return KeyVerdict::Accept;
    edit->insert(QString(typed));
    return KeyVerdict::Refuse;
}

// Typing goes on in edit `index`, with its text selected so that the next digit replaces it.
void AddressEditing::moveOnTo(int index)
{
    QLineEdit* next = at(index);
    if (!next)
        return;
    continueIn_ = index;
    movingOn_ = true;
    next->setFocus(Qt::OtherFocusReason);
    movingOn_ = false;
    next->selectAll();
}

void AddressEditing::fill(const BtAddress& address)
{
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i])
            edits_[i]->setText(AddressByteText(address[i]));
}

// What a change inserted, when `input` is `before` with `replaced` characters at `at` replaced by it;
// the whole of `input` when it is not.
QString insertedText(const QString& before, qsizetype at, qsizetype replaced, const QString& input)
{
    const QString old = before.toUpper();
    const QString kept = old.left(at) + old.mid(at + replaced);
    const qsizetype insertedLength = input.size() - kept.size();
    if (at < 0 || at + replaced > old.size() || insertedLength < 0 || !input.startsWith(old.left(at)) ||
        !input.endsWith(old.mid(at + replaced)))
        return input;
    return input.mid(at, insertedLength);
}

bool AddressEditing::TakePaste(QLineEdit& edit, const QString& before, qsizetype changeAt, qsizetype replaced,
                               QString& input)
{
    const std::optional<BtAddress> address =
        ParsePastedAddress(insertedText(before, changeAt, replaced, input));
    if (!address) {
        BeepForRefusedInput();
        return false;
    }
    endRun();
    const int own = indexOf(&edit);
    for (int i = 0; i < static_cast<int>(edits_.size()); ++i)
        if (i != own && at(i))
            at(i)->setText(AddressByteText((*address)[static_cast<std::size_t>(i)]));
    input = AddressByteText((*address)[static_cast<std::size_t>(own)]);
    return true;
}

void AddressEditing::copyWholeAddress() const
{
    AddressEditSet edits{};
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits[i] = edits_[i];
    if (std::find(edits.begin(), edits.end(), nullptr) == edits.end())
        QGuiApplication::clipboard()->setText(AddressTextOfEdits(edits));
}

bool AddressEditing::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || indexOf(edit) < 0)
        return false;
    if (event->type() == QEvent::FocusIn && !movingOn_) {
        endRun(); // the user went to an edit: a new run begins there
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        endRun();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Copy))
        return false;
    if (edit->hasSelectedText() && edit->selectedText() != edit->text())
        return false; // part of the byte: the edit copies what is selected
    copyWholeAddress();
    return true;
}

} // namespace

namespace {
// Two digits wide with room to spare, centred.
void fitAddressEdit(QLineEdit& edit)
{
    const QFontMetrics metrics(edit.font());
    edit.setFixedWidth(metrics.horizontalAdvance(QStringLiteral("DDD")) + 2 * metrics.averageCharWidth());
    edit.setAlignment(Qt::AlignHCenter);
}
} // namespace

void PrepareAddressEdit(QLineEdit& edit)
{
    static const QRegularExpression hexByte(QStringLiteral("[0-9A-Fa-f]{0,2}"));
    edit.setValidator(new QRegularExpressionValidator(hexByte, &edit));
    fitAddressEdit(edit);
}

int AddressEditIndex(const AddressEditSet& edits, const QObject* sender)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (edits[i] == sender)
            return static_cast<int>(i);
    return -1;
}

std::uint8_t AddressByteOf(const QLineEdit& edit)
{
    bool ok = false;
    const uint value = edit.text().toUInt(&ok, 16);
    return ok && value <= 0xFF ? static_cast<std::uint8_t>(value) : std::uint8_t{0};
}

void ShowUpperCase(QLineEdit& edit)
{
    const QString upper = edit.text().toUpper();
    if (upper == edit.text())
        return;
    const int cursor = edit.cursorPosition();
    edit.setText(upper);
    edit.setCursorPosition(cursor);
}

bool AnyAddressEditEmpty(const AddressEditSet& edits)
{
    for (const QLineEdit* edit : edits)
        if (edit->text().isEmpty())
            return true;
    return false;
}

void ShowAddress(const AddressEditSet& edits, const BtAddress& address)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(AddressByteText(address[i]));
}

void InstallAddressEditing(const AddressEditSet& edits, KeyVerdict refusal)
{
    // Lives as long as the edits' common parent, so longer than each edit.
    auto* editing = new AddressEditing(edits, edits.front()->parent());
    for (QLineEdit* edit : edits) {
        fitAddressEdit(*edit);
        // The validator holds the edit to one byte; a longer paste must reach it whole.
        edit->setMaxLength(32767);
        edit->setValidator(new AddressByteValidator(*edit, *editing));
        edit->installEventFilter(editing);
        InstallKeyFilter(edit, [editing, refusal](QChar typed, const QLineEdit& receiver) {
            return editing->Typed(typed, receiver, refusal);
        });
    }
    // The label of the address names each byte's edit, so a screen reader tells the six apart.
    const std::array<QWidget*, 6> parts{edits[0], edits[1], edits[2], edits[3], edits[4], edits[5]};
    Accessibility::NameParts(parts);
}

std::optional<BtAddress> ParsePastedAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!wholeAddressForms().match(trimmed).hasMatch())
        return std::nullopt;
    QString digits = trimmed;
    digits.remove(u':').remove(u'-').remove(u' ');
    BtAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i)
        address[i] =
            static_cast<std::uint8_t>(digits.mid(static_cast<qsizetype>(2 * i), 2).toUInt(nullptr, 16));
    return address;
}

QString AddressTextOfEdits(const AddressEditSet& edits)
{
    BtAddress address{};
    for (std::size_t i = 0; i < edits.size(); ++i)
        address[i] = AddressByteOf(*edits[i]);
    return AddressText(address);
}

void SetRadioChecked(QRadioButton& button, bool checked)
{
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(checked);
    button.setAutoExclusive(exclusive);
}
