// The user's actions on the ladder window, decoded from bytes, and the checks after each one.
#include "UserActions.h"

#include "Settle.h"
#include "TickCheck.h"

#include "app/InputFields.h"
#include "app/Unit1.h"
#include "core/NumberText.h"
#include "platform/SaveDialog.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartInspector.h"
#include "platform/chart/PointReduction.h"
#include "views/FallView.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// The row of the input table for one field. The index is not checked, so callers keep it between 0
// and FieldCount() - 1, as the modulo in DecodeAction and the loops over FieldCount() do.
const InputField &Row(int field)
{
    return *TypedFields()[static_cast<std::size_t>(field)];
}

// The field with this correction: the step count's and the step number's.
int FieldCorrected(FieldCorrection correction)
{
    // The first row with the correction wins, so a second field given the same one would go
    // unnoticed here.
    for (int field = 0; field < FieldCount(); ++field) {
        if (Row(field).correction == correction)
            return field;
    }
    qFatal("no input field with that correction");
}
// Both lookups run during static initialisation, so TypedFields() has to work before main starts.
// A table that lacks either correction ends the program there, not in the middle of a session.
const int CountField = FieldCorrected(FieldCorrection::Count);
const int NumberField = FieldCorrected(FieldCorrection::BoundByCount);

// Each suffix begins with the closing quotation mark. Quote adds the opening one and Quoted counts
// on both, so the text «1e» reads as '1e' followed by the rest of the suffix.
const QString FloatSuffix = QStringLiteral("' is not a valid floating point value.");
const QString IntegerSuffix = QStringLiteral("' is not a valid integer value.");
// What only the read-in and the sweep report.
const QStringList SimulateMessages = {
    QStringLiteral("Floating point division by zero."),
    QStringLiteral("Invalid floating point operation."),
    QStringLiteral("Floating point overflow."),
    QStringLiteral("Слишком малый шаг изм. угла: больше 10000000 точек."),
};

// Whether AddressSanitizer or ThreadSanitizer is built in: GCC defines a macro for each, clang
// answers __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
constexpr bool Sanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool Sanitized = false;
#endif
// What an action may take before the session calls it a hang; a sanitizer's build runs several
// times slower, and a sweep or every step's path of a large ladder takes seconds there.
constexpr qint64 ActionTimeLimitMs = Sanitized ? 120'000 : 10'000;
// How many descriptions of actions history_ keeps; Perform drops the oldest once there are more.
constexpr int HistoryLength = 32;

// Builds the message expected for a text, the reverse of Quoted. CheckFields uses it to ask
// whether a field's present text is the one that was refused.
QString Quote(const QString &text, const QString &suffix)
{
    return QLatin1Char('\'') + text + suffix;
}

// The text a conversion message quotes, if the message is one with this suffix.
bool Quoted(const QString &message, const QString &suffix, QString &text)
{
    // The one character beyond the suffix is the opening quotation mark. Without this length test
    // a message that is just the suffix would pass, its single mark taken for both the opening and
    // the closing one. An empty text still passes, as two marks in a row.
    if (message.size() < suffix.size() + 1 || !message.startsWith(QLatin1Char('\'')) ||
        !message.endsWith(suffix))
        return false;
    // Takes what lies between the opening mark and the suffix. `text` is written only on success,
    // so a caller must not read it after false.
    text = message.mid(1, message.size() - 1 - suffix.size());
    return true;
}

// What IntToStr prints for a value of 0 or more.
bool IsPlainCount(const QString &text)
{
    // "0" passes but "00" and "07" do not, since a printed number has no leading zeros. Ten digits
    // are as many as the largest 32-bit int has, and they also keep the sum below from overflowing
    // 64 bits.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == u'0'))
        return false;
    qint64 value = 0;
    for (const QChar c : text) {
        // Compared with the ASCII digits themselves: QChar's own digit test would also accept
        // digits of other scripts, which IntToStr does not print.
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 2147483647;
}

// Texts at the edges of conversion that random digits would rarely form: lone signs and
// separators, the ends of the 32-bit range, exponents around the ends of the 80-bit range, and
// digits outside ASCII. DecodeText picks by index, so adding or moving an entry changes what the
// same bytes decode to.
const QStringList InterestingTexts = {
    "",
    " ",
    "-",
    "+",
    "0",
    "-0",
    "00",
    "1",
    "-1",
    "10",
    "90",
    "89.99999",
    "90.5",
    "1.5",
    "1,5",
    "-0.0",
    "1e",
    "e1",
    ".",
    ",",
    "12 ",
    " 12",
    "1 2",
    "2147483647",
    "2147483648",
    "-2147483648",
    "$7FFFFFFF",
    "$80000000",
    "-$80000000",
    "0x10",
    "x",
    "$",
    "1e300",
    "1e4932",
    "1.18973149535723E4932",
    "1e4933",
    "-1e4933",
    "1e-4951",
    "1e-5",
    "0.0001",
    "1e-7",
    "%s%n%1",
    "NaN",
    "INF",
    QStringLiteral("１"),
    QStringLiteral("٣"),
    QStringLiteral("1\u00A0"),
};

// A float in the locale's form, or for an integer field mostly a whole number.
QString DecodeNumber(ByteSource &source, QChar separator, bool integer)
{
    // The separator the locale does not use, so that some numbers come out in the wrong form for
    // it.
    const QChar other = separator == u'.' ? u',' : u'.';
    QString text;
    if (source.Below(16) == 0)
        text += u' ';
    // Five of the eight values leave the number unsigned, two make it negative and one gives it a
    // plus.
    switch (source.Below(8)) {
    case 5:
    case 6:
        text += u'-';
        break;
    case 7:
        text += u'+';
        break;
    }
    // Appends this many decimal digits, each drawn on its own, so leading zeros and runs such as
    // "007" do occur.
    auto digits = [&](int count) {
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + source.Below(10));
    };
    // Mostly one or two digits on either side of the separator, sometimes none.
    auto digitCount = [&] {
        // 0 gives no digits, 1 to 4 give one, 5 and 6 give two and 7 gives three.
        const int pick = source.Below(8);
        return pick == 0 ? 0 : pick <= 4 ? 1 : pick <= 6 ? 2 : 3;
    };
    digits(digitCount());
    // Seven times in eight an integer field's text ends here. The eighth goes on as a float would,
    // so that the field also meets fractions and exponents.
    if (integer && source.Below(8) != 0)
        return text;
    // 0 to 3 leave out the fraction, 4 to 6 use the locale's separator and 7 the other one. Since
    // either digit count may be zero, "5.", ".5" and a bare "." can all come out.
    switch (source.Below(8)) {
    case 4:
    case 5:
    case 6:
        text += separator;
        digits(digitCount());
        break;
    case 7:
        text += other;
        digits(digitCount());
        break;
    }
    if (source.Below(8) == 0) {
        text += source.Below(2) == 0 ? u'e' : u'E';
        // 0 writes no sign, 1 a minus and 2 a plus.
        const int sign = source.Below(3);
        if (sign > 0)
            text += sign == 1 ? u'-' : u'+';
        // Mostly one digit: exponents that reach the ends of the range are the rare case.
        digits(1 + (source.Below(8) == 0 ? source.Below(4) : 0));
    }
    if (source.Below(16) == 0)
        text += u' ';
    return text;
}

// Twelve of the sixteen values give a plain number, two an entry of InterestingTexts, one raw
// bytes and one a number with noise in it. Most texts therefore convert and the window gets past
// its input checks.
QString DecodeText(ByteSource &source, QChar separator, bool integer)
{
    switch (source.Below(16)) {
    case 12:
    case 13:
        return InterestingTexts[source.Below(int(InterestingTexts.size()))];
    case 14:
        // Up to twelve bytes read as UTF-8. Sequences that are not valid become replacement
        // characters, so any bytes at all give a usable QString.
        return QString::fromUtf8(source.Bytes(source.Below(13)));
    case 15: {
        // The number is decoded first, then one or two bytes of noise, then the place to put them.
        // The place runs from 0 to the text's size, so the noise can also come before the first
        // character or after the last.
        QString text = DecodeNumber(source, separator, integer);
        const QString noise = QString::fromUtf8(source.Bytes(1 + source.Below(2)));
        return text.insert(source.Below(int(text.size()) + 1), noise);
    }
    default:
        return DecodeNumber(source, separator, integer);
    }
}

// A key with its modifiers as a keyboard would send them, and the name it has in the history.
struct KeyChoice
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
};
// A field's editing keys, then the window's shortcuts, which work from a field too.
const KeyChoice Keys[] = {
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_S, Qt::ControlModifier, "Ctrl+S"},
    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+S"},
    {Qt::Key_P, Qt::ControlModifier, "Ctrl+P"},
    {Qt::Key_1, Qt::ControlModifier, "Ctrl+1"},
    {Qt::Key_2, Qt::ControlModifier, "Ctrl+2"},
    {Qt::Key_3, Qt::ControlModifier, "Ctrl+3"},
    {Qt::Key_4, Qt::ControlModifier, "Ctrl+4"},
    {Qt::Key_5, Qt::ControlModifier, "Ctrl+5"},
    {Qt::Key_6, Qt::ControlModifier, "Ctrl+6"},
    {Qt::Key_7, Qt::ControlModifier, "Ctrl+7"},
};
// The chart's own keys while it has the focus: the player's and copying; a toggle, as the
// animation's is the likeliest before the player.
const KeyChoice ChartKeys[] = {
    {Qt::Key_Space, Qt::NoModifier, "Space"},   {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},   {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},       {Qt::Key_Plus, Qt::NoModifier, "+"},
    {Qt::Key_Minus, Qt::NoModifier, "-"},       {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_2, Qt::ControlModifier, "Ctrl+2"},
};

// Finds the name of a key action among the choices it was decoded from. Both the key and the
// modifiers have to match, since Ctrl+Z and Ctrl+Shift+Z share a key and so do the two forms of
// Ctrl+S. A pair not in the table gives an empty name.
QString KeyName(const KeyChoice *choices, size_t count, const UserAction &action)
{
    for (size_t i = 0; i < count; ++i) {
        if (choices[i].key == action.key && int(choices[i].modifiers) == action.modifiers)
            return QLatin1String(choices[i].name);
    }
    return {};
}

// `text` is the command's label, compared exactly with that of the action in the window, so a
// relabelled command has to be changed here too. `name` is what Describe prints.
struct CommandChoice
{
    const char16_t *text;
    const char *name;
};
// The menu's commands in its order, «Вид»'s in their place.
const CommandChoice MenuCommands[] = {
    {u"Копировать изображение", "copy image"},
    {u"Копировать данные", "copy data"},
    {u"Сохранить изображение…", "save image"},
    {u"Сохранить данные…", "save data"},
    {u"Печать…", "print"},
    {u"Предварительный просмотр…", "print preview"},
    {u"Фон как на экране", "screen background"},
    {u"Равный масштаб", "equal scale"},
    {u"Анимация падения", "animation"},
    {u"Все ступеньки", "every step"},
    {u"Огибающая", "envelope"},
    {u"Уравнение", "equation"},
    {u"Сравнивать с прежними", "compare"},
    {u"Силы", "forces"},
    {u"Реальное падение", "real fall"},
    {u"Пуск / пауза", "play/pause"},
    {u"Шаг назад", "step back"},
    {u"Шаг вперёд", "step forward"},
    {u"В начало", "to start"},
    {u"В конец", "to end"},
    {u"Быстрее", "faster"},
    {u"Медленнее", "slower"},
    {u"Сбросить масштаб", "reset zoom"},
};
// The commands looked for among the icon strip's buttons, by the text of each button's default
// action.
const CommandChoice StripCommands[] = {
    {u"Сохранить изображение…", "save image"},
    {u"Сохранить данные…", "save data"},
    {u"Печать…", "print"},
    {u"Сбросить масштаб", "reset zoom"},
    {u"Равный масштаб", "equal scale"},
    {u"Анимация падения", "animation"},
    {u"Все ступеньки", "every step"},
    {u"Огибающая", "envelope"},
    {u"Силы", "forces"},
    {u"Реальное падение", "real fall"},
    {u"Пуск / пауза", "play/pause"},
};
const QString ViewMenuTitle = QStringLiteral("Вид");

// The menu's entry with that text, if it has one.
QAction *MenuEntry(const QMenu &menu, const QString &text)
{
    // Only the menu's own entries are searched, not those of its submenus; that is why Run looks
    // in «Вид» separately when this returns null.
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// QTest::keyClicks takes only Latin-1 and asserts on control characters; a keyboard can send
// any of them. Printable ASCII keeps its key code, the rest arrive as unknown keys with text.
void TypeText(QWidget *widget, const QString &text)
{
    // Goes by UTF-16 units, so a character outside the basic plane arrives as two key events, one
    // for each surrogate.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Qt's key codes for ASCII letters are those of the capitals, so "a" and "A" both send
        // Key_A. The event's text keeps the case, which is what a line edit inserts.
        const Qt::Key key =
            u >= 0x20 && u < 0x7F ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

// A place on the chart as fractions of its width and height, x from the first byte and y from the
// second. Run turns it into pixels, so the decoded action does not depend on the window's size.
QPointF DecodePoint(ByteSource &source)
{
    // Byte 0 gives -0.05 and byte 255 gives 1.05, so a drag can begin or end a little outside the
    // chart as well as on its very edge.
    const auto fraction = [&] { return source.Byte() / 255.0 * 1.1 - 0.05; };
    const double x = fraction();
    return {x, fraction()};
}

QString Escaped(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

} // namespace

// DecodeAction also uses this count as a value of its own: a menu action with exactly this number
// opens the menu and chooses nothing.
const int MenuCommandCount = int(std::size(MenuCommands));
const int StripCommandCount = int(std::size(StripCommands));

// Also called by FieldCorrected while the constants above are being initialised, so it must not
// rely on any of this file's own variables.
int FieldCount()
{
    return static_cast<int>(TypedFields().size());
}

QByteArray ByteSource::Bytes(int count)
{
    // Stops at the end of the input, so the result may be shorter than `count`, or empty.
    QByteArray bytes;
    for (int i = 0; i < count && !AtEnd(); ++i)
        bytes += char(Byte());
    return bytes;
}

// One locale writes a decimal point, the other a decimal comma, so both forms of number input are
// exercised.
QLocale DecodeLocale(ByteSource &source)
{
    return source.Below(2) == 0 ? QLocale::c() : QLocale(QLocale::German);
}

UserAction DecodeAction(ByteSource &source, QChar separator)
{
    // One byte carries both the field and the kind: the upper four bits choose the field, the
    // lower four the action. 0x35, for one, is a paste (5) into field 3.
    const uint8_t op = source.Byte();
    UserAction action;
    action.field = (op >> 4) % FieldCount();
    // Of the sixteen values typing gets four, pasting, setting and keys two each, clearing and
    // zooming one each, the other chart actions share one, and 11 to 13 start a simulation. Cases
    // that return here read no text; those that break go on to read a place and a text.
    switch (op % 16) {
    case 0:
    case 1:
    case 2:
    case 3:
        action.kind = UserAction::Type;
        break;
    case 4:
    case 5:
        action.kind = UserAction::Paste;
        break;
    case 6:
    case 7:
        action.kind = UserAction::Set;
        break;
    case 8:
        action.kind = UserAction::Clear;
        return action;
    case 9:
    case 10: {
        action.kind = UserAction::Key;
        const KeyChoice &key = Keys[source.Below(int(std::size(Keys)))];
        action.key = key.key;
        action.modifiers = int(key.modifiers);
        return action;
    }
    case 14:
        action.kind = UserAction::Zoom;
        action.from = DecodePoint(source);
        action.to = DecodePoint(source);
        return action;
    case 15:
        // Value 5 falls to the default and presses a button of the strip.
        switch (source.Below(6)) {
        case 0:
            action.kind = UserAction::Pan;
            action.from = DecodePoint(source);
            action.to = DecodePoint(source);
            break;
        case 1:
            action.kind = UserAction::Wheel;
            action.from = DecodePoint(source);
            // One to three notches up or down and never 0, which would be a wheel event without
            // movement.
            action.count = source.Below(2) == 0 ? 1 + source.Below(3) : -1 - source.Below(3);
            break;
        case 2:
            action.kind = UserAction::Hover;
            action.from = DecodePoint(source);
            break;
        case 3:
            action.kind = UserAction::Menu;
            action.from = DecodePoint(source);
            // One more than there are commands, the extra value standing for a menu that is closed
            // without a choice.
            action.count = source.Below(MenuCommandCount + 1);
            break;
        case 4: {
            action.kind = UserAction::ChartKey;
            const KeyChoice &key = ChartKeys[source.Below(int(std::size(ChartKeys)))];
            action.key = key.key;
            action.modifiers = int(key.modifiers);
            break;
        }
        default:
            action.kind = UserAction::Strip;
            action.count = source.Below(StripCommandCount);
            break;
        }
        return action;
    default:
        action.kind = UserAction::Simulate;
        return action;
    }
    // Only typing, pasting and setting get here. Setting reads a place as well although Run
    // ignores it, so the three use their bytes alike. Values 0 to 10 replace the whole text, which
    // keeps fields from growing ever longer.
    switch (source.Below(16)) {
    case 11:
    case 12:
        action.where = UserAction::AtEnd;
        break;
    case 13:
        action.where = UserAction::AtStart;
        break;
    case 14:
        action.where = UserAction::InMiddle;
        break;
    case 15:
        action.where = UserAction::AsLeft;
        break;
    default:
        action.where = UserAction::OverAll;
        break;
    }
    // The field has to be settled by now, since whether it takes an integer decides how the text
    // is decoded.
    action.text = DecodeText(source, separator, Row(action.field).TakesInteger());
    return action;
}

QString Describe(const UserAction &action)
{
    // Indexed by the action's kind, as Places is by its place, so both lists must keep the order
    // of their enums; a new value needs its name at the same position.
    static const char *const Kinds[] = {"Type",     "Paste",    "Set",  "Clear", "Key",
                                        "Simulate", "Zoom",     "Pan",  "Wheel", "Hover",
                                        "Menu",     "ChartKey", "Strip"};
    static const char *const Places[] = {"over all", "at end", "at start", "in middle", "as left"};
    QString out = QLatin1String(Kinds[action.kind]);
    const auto point = [](QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); };
    switch (action.kind) {
    case UserAction::Simulate:
        return out;
    case UserAction::Zoom:
    case UserAction::Pan:
        return out + u' ' + point(action.from) + QStringLiteral(" to ") + point(action.to);
    case UserAction::Wheel:
        return out + u' ' + QString::number(action.count) + QStringLiteral(" at ") +
               point(action.from);
    case UserAction::Hover:
        return out + QStringLiteral(" at ") + point(action.from);
    case UserAction::Menu:
        // The number one past the last command has no entry in MenuCommands, so it is caught here
        // before it is used as an index.
        return out + QStringLiteral(" at ") + point(action.from) + u' ' +
               QLatin1String(action.count < MenuCommandCount ? MenuCommands[action.count].name
                                                             : "closed");
    case UserAction::ChartKey:
        return out + u' ' + KeyName(ChartKeys, std::size(ChartKeys), action);
    case UserAction::Strip:
        return out + u' ' + QLatin1String(StripCommands[action.count].name);
    default:
        break;
    }
    // From here on the action is one on a field. All get the field's name, typing and pasting add
    // the place before the text, setting adds the text alone, and clearing adds nothing.
    out += u' ' + QLatin1String(Row(action.field).editName);
    switch (action.kind) {
    case UserAction::Type:
    case UserAction::Paste:
        out += u' ' + QLatin1String(Places[action.where]);
        [[fallthrough]];
    case UserAction::Set:
        out += u' ' + Escaped(action.text);
        break;
    case UserAction::Key:
        out += u' ' + KeyName(Keys, std::size(Keys), action);
        break;
    default:
        break;
    }
    return out;
}

WindowSession::WindowSession(int sweepBudget)
    : sweepBudget_(sweepBudget), emitted_(FieldCount()), lastChangeMessages_(FieldCount()),
      scratch_(std::make_unique<QTemporaryDir>()), dialogCloser_(std::make_unique<QTimer>())
{
    // Set before the form is made, so that messages raised while it is being created are collected
    // as well; NoteReadIn below needs them.
    Application->SetErrorHandler(
        [this](const QString &, const QString &text) { messages_ << text; });
    AnswerSaveDialogs();
    // A modal dialog with an event loop of its own would keep Run from returning. The timer also
    // fires inside such a loop and rejects the dialog, and one dialog opened after another is met
    // by a later tick.
    QObject::connect(dialogCloser_.get(), &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    dialogCloser_->start(5);
    form_ = std::make_unique<TForm1>();
    // The bound for the step number until that field first changes; CheckFields replaces it from
    // then on.
    countAtNumberChange_ = form_->Edit2->Text();
    // The create event read the stored texts in.
    NoteReadIn(TypedTexts(*form_));
    for (int field = 0; field < FieldCount(); ++field) {
        TEdit *edit = Field(field);
        // Connected only now, so the texts set during creation do not count as changes.
        // textChanged also reports what the program itself writes into a field, so a corrected
        // text is recorded beside the typed one.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this, field](const QString &text) {
            emitted_[field] << text;
            // One count over all the fields. CheckMessages allows at most one message for each
            // change, corrections included.
            ++changes_;
        });
    }
    ShowExposed(*form_, "the ladder window");
}

WindowSession::~WindowSession()
{
    // The form goes first, while its messages and save requests can still be answered. Both
    // handlers hold `this` and are reached from outside the session, so they have to be taken back
    // before its members are destroyed.
    form_.reset();
    Application->SetErrorHandler({});
    SetSaveDialogHandler({});
}

void WindowSession::AnswerSaveDialogs()
{
    SetSaveDialogHandler([this](const SaveRequest &request) {
        // Successive saves go through the offered types in turn: with three of them, saves 0, 1, 2
        // and 3 get types 0, 1, 2 and 0. The request must offer at least one type, or the
        // remainder would divide by zero.
        const int type = saves_ % int(request.types.size());
        // The counter in the name gives every save a file of its own, so an earlier file cannot
        // pass for a later save's.
        const QString path = scratch_->filePath(QStringLiteral("save-%1").arg(saves_++));
        // The answer carries the path without an extension, while the path noted here has the one
        // of the chosen type. CheckSaved thereby also tests that the program appends it.
        savedPath_ = path + u'.' + request.types[type].extension;
        return std::optional<SaveChoice>(SaveChoice{path, type});
    });
}

TEdit *WindowSession::Field(int index) const
{
    // `edit` is a pointer to a member of the form, and unique_ptr has no ->* operator, hence the
    // get().
    return form_.get()->*Row(index).edit;
}

// Performs one action, lets its effects settle and then checks the whole window. Returns an empty
// text when all holds or the action was skipped, else the first rule found broken.
QString WindowSession::Perform(const UserAction &action)
{
    // The messages, texts and changes of the previous action are dropped, so the checks judge this
    // one alone. What must outlast an action is kept in lastChangeMessages_, countAtNumberChange_
    // and readIn_.
    messages_.clear();
    for (QStringList &texts : emitted_)
        texts.clear();
    changes_ = 0;

    QString description = Describe(action);
    // Estimated from the fields before the click. Other actions count as 0 and so are never
    // skipped. The 1% above the program's limit allows for the estimate being slightly off: a
    // sweep that close might still be run in full.
    const long double sweep = action.kind == UserAction::Simulate ? ExpectedSweep() : 0.0L;
    // Past the program's limit the click is refused before any point is drawn.
    const bool skipped = sweep > sweepBudget_ && sweep <= 1.01L * MaxSweepPoints;
    if (skipped)
        description += QStringLiteral(" (skipped: about %1 points)").arg(double(sweep), 0, 'g', 3);
    // Noted before the action runs, so the history already names it if the program ends in the
    // middle.
    history_ << description;
    if (history_.size() > HistoryLength)
        history_.removeFirst();
    if (skipped)
        return {};

    QElapsedTimer timer;
    timer.start();
    savedPath_.clear();
    // The texts the click will read, taken before it so that NoteReadIn converts the same ones.
    const QStringList texts = TypedTexts(*form_);
    Run(action);
    Settle();
    if (action.kind == UserAction::Simulate)
        NoteReadIn(texts);
    // Measured once the action and its settling are over, so this reports a slow action but does
    // not interrupt one that never ends.
    const qint64 elapsed = timer.elapsed();
    if (elapsed > ActionTimeLimitMs)
        return QStringLiteral("the action took %1 ms").arg(elapsed);

    // The list is built in full before the loop looks at it, so every check runs even if the first
    // one fails. That matters for CheckFields, which also updates what it remembers of each field.
    for (const QString &broken : {CheckMessages(action), CheckSeries(), CheckFields(), CheckChart(),
                                  CheckView(), CheckRealFall(), CheckSaved()}) {
        if (!broken.isEmpty())
            return broken;
    }
    return {};
}

long double WindowSession::ExpectedSweep() const
{
    try {
        const Extended start = StrToFloat(form_->Edit3->Text());
        const Extended step = StrToFloat(form_->Edit4->Text());
        // From 0 by 0.5 this gives 90 / 0.5 + 1 = 181 points. A start above 90 or a step that is
        // not positive counts as 0, as do texts that do not convert, so those clicks are made and
        // their outcome is checked.
        return start > 90 || !(step > 0) ? 0 : (90 - start) / step + 1;
    } catch (const EConvertError &) {
        return 0;
    }
}

void WindowSession::Run(const UserAction &action)
{
    // The chart view is a scroll area, whose mouse and wheel events arrive at its viewport; the
    // keys below go to the view itself.
    QWidget *const chart = ChartInspector(*form_->Chart1).View()->viewport();
    const auto onChart = [chart](QPointF fraction) {
        return QPoint(qRound(fraction.x() * chart->width()),
                      qRound(fraction.y() * chart->height()));
    };
    switch (action.kind) {
    case UserAction::Simulate:
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        return;
    case UserAction::Zoom:
    case UserAction::Pan: {
        const Qt::MouseButton button =
            action.kind == UserAction::Zoom ? Qt::LeftButton : Qt::RightButton;
        // The drag goes by way of its midpoint, so the chart sees the mouse move while the button
        // is down and not just a jump to the end.
        QTest::mousePress(chart, button, {}, onChart(action.from));
        QTest::mouseMove(chart, onChart((action.from + action.to) / 2));
        QTest::mouseMove(chart, onChart(action.to));
        QTest::mouseRelease(chart, button, {}, onChart(action.to));
        break;
    }
    case UserAction::Wheel: {
        const QPoint at = onChart(action.from);
        // 120 is one notch in the units of a wheel event, so a count of -2 sends -240.
        QWheelEvent wheel(at, chart->mapToGlobal(at), QPoint(), QPoint(0, 120 * action.count),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &wheel);
        break;
    }
    case UserAction::Hover: {
        // Sent straight to the view: QTest would move the platform's cursor, which sends
        // nothing where it already is, so that a replay could differ from the run it repeats.
        const QPoint at = onChart(action.from);
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        break;
    }
    case UserAction::Menu: {
        QTest::mouseClick(chart, Qt::RightButton, {}, onChart(action.from));
        QMenu *menu = ChartInspector(*form_->Chart1).ContextMenu();
        // Without a visible menu there is nothing to choose. With the count for "closed" the menu
        // stays open until the popup is closed further down.
        if (menu && menu->isVisible() && action.count < MenuCommandCount) {
            const QString text = QString::fromUtf16(MenuCommands[action.count].text);
            QAction *item = MenuEntry(*menu, text);
            if (!item) {
                // Through «Вид», by the keyboard: the mouse would open it only after a delay.
                QAction *view = MenuEntry(*menu, ViewMenuTitle);
                // Right opens the submenu of the active entry, so «Вид» has to be made active
                // before the key is sent.
                menu->setActiveAction(view);
                QTest::keyClick(menu, Qt::Key_Right);
                // From here `menu` is the submenu, so that the item's geometry and the click below
                // refer to the same widget.
                menu = view->menu();
                item = MenuEntry(*menu, text);
            }
            // Asked again because the submenu may not have opened; a click then would go to a
            // hidden widget.
            if (menu->isVisible())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        }
        break;
    }
    case UserAction::ChartKey: {
        QWidget *view = ChartInspector(*form_->Chart1).View();
        view->setFocus();
        QTest::keyClick(view, Qt::Key(action.key), Qt::KeyboardModifiers(action.modifiers));
        break;
    }
    case UserAction::Strip: {
        TChart &target = *form_->Chart1;
        const QPointF at(target.width() / 2.0, target.height() / 2.0);
        // The chart is told that the mouse has come in, as it would be before a user could reach
        // the strip's buttons.
        QEnterEvent enter(at, at, target.mapToGlobal(at));
        QApplication::sendEvent(&target, &enter);
        const QString text = QString::fromUtf16(StripCommands[action.count].text);
        for (QToolButton *button :
             ChartInspector(target).IconStrip()->findChildren<QToolButton *>()) {
            // Each button needs a default action, whose text says which command it stands for. A
            // command whose button is not there is simply not pressed.
            if (button->defaultAction()->text() == text)
                QTest::mouseClick(button, Qt::LeftButton);
        }
        break;
    }
    default:
        break;
    }
    // Relies on the enum listing the chart's kinds from FirstOnChart on and the fields' kinds
    // before it. A new chart action placed earlier would fall through to the field code below.
    if (action.kind >= UserAction::FirstOnChart) {
        // A short right drag opens the menu too; the next action starts without it.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        return;
    }
    TEdit *edit = Field(action.field);
    edit->setFocus();
    // Puts the cursor or the selection where the text is to go. Only typing and pasting use it;
    // with everything selected, they replace the old text.
    auto place = [&] {
        switch (action.where) {
        case UserAction::OverAll:
            edit->selectAll();
            break;
        case UserAction::AtEnd:
            edit->end(false);
            break;
        case UserAction::AtStart:
            edit->home(false);
            break;
        case UserAction::InMiddle:
            // As the arrow keys move: never between the halves of a surrogate pair.
            edit->home(false);
            edit->cursorForward(false, int(edit->text().size() / 2));
            break;
        case UserAction::AsLeft:
            break;
        }
    };
    switch (action.kind) {
    case UserAction::Type:
        place();
        TypeText(edit, action.text);
        break;
    case UserAction::Paste:
        QGuiApplication::clipboard()->setText(action.text);
        place();
        edit->paste();
        break;
    case UserAction::Set:
        // Replaces the text at once, giving one change at most, where typing gives one for each
        // character the field takes.
        edit->setText(action.text);
        break;
    case UserAction::Clear:
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        break;
    case UserAction::Key:
        QTest::keyClick(edit, Qt::Key(action.key), Qt::KeyboardModifiers(action.modifiers));
        break;
    default:
        break;
    }
}

QString WindowSession::CheckMessages(const UserAction &action) const
{
    // The real fall says what it refuses on the chart and in its window, never in a box.
    const bool simulate = action.kind == UserAction::Simulate;
    // A simulation may report one failure. Any other action may raise as many messages as it
    // changed texts, so a key that changes nothing must stay silent.
    const qsizetype allowed = simulate ? 1 : changes_;
    if (messages_.size() > allowed)
        return QStringLiteral("%1 messages for %2 changes: %3")
            .arg(messages_.size())
            .arg(changes_)
            .arg(messages_.join(QStringLiteral(" | ")));

    // The texts a conversion message may quote: those the edited field took on (and, for the
    // step number, the count it is held to), or for the read-in every field as it stands.
    QStringList floatTexts, integerTexts;
    for (int field = 0; field < FieldCount(); ++field) {
        QStringList &texts = Row(field).TakesInteger() ? integerTexts : floatTexts;
        // A simulation reads every field. An edit of the step number also converts the count, so a
        // message may quote that field although the action did not touch it.
        if (simulate || (action.field == NumberField && field == CountField))
            texts << Field(field)->Text();
        else if (field == action.field)
            texts << emitted_[field];
    }

    for (const QString &message : messages_) {
        // A message has to quote a text of the right sort: one that calls "1.5" no valid integer
        // is wrong if only a float field held it. Anything that is no conversion message is
        // accepted from a simulation alone, and only from the fixed list.
        QString quoted;
        if (Quoted(message, FloatSuffix, quoted)) {
            if (!floatTexts.contains(quoted))
                return QStringLiteral("a float message about no text of the action: ") + message;
        } else if (Quoted(message, IntegerSuffix, quoted)) {
            if (!integerTexts.contains(quoted))
                return QStringLiteral("an integer message about no text of the action: ") + message;
        } else if (!simulate || !SimulateMessages.contains(message)) {
            return QStringLiteral("a message the program has no reason to show: ") + message;
        }
    }
    return {};
}

QString WindowSession::CheckSeries() const
{
    const TLineSeries &series = *form_->Series1;
    const int count = series.Count();
    if (count > MaxSweepPoints)
        return QStringLiteral("the series holds %1 points").arg(count);
    for (int i = 1; i < count; ++i) {
        // Equal neighbours are allowed. Written as a negation so that a NaN, for which every
        // comparison is false, is reported too.
        if (!(series.XValue(i - 1) <= series.XValue(i)))
            return QStringLiteral("x falls from %1 to %2 at point %3")
                .arg(series.XValue(i - 1))
                .arg(series.XValue(i))
                .arg(i);
    }
    return {};
}

// Ranges the axes can draw with a few ticks, the line reduced for the plot as it stands, and a
// readout of a point that is there.
QString WindowSession::CheckChart() const
{
    TChart &chart = *form_->Chart1;
    // The bounds come first: the tick and mapping checks below need finite ranges of positive
    // width to mean anything.
    const PlotBounds bounds = ChartInspector(chart).Bounds();
    for (const auto &[minimum, maximum] :
         {std::pair(bounds.minX, bounds.maxX), std::pair(bounds.minY, bounds.maxY)}) {
        if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(maximum > minimum))
            return QStringLiteral("an axis runs from %1 to %2").arg(minimum).arg(maximum);
    }
    for (const QString &problem :
         {TickProblem(ChartInspector(chart).TicksX(), bounds.minX, bounds.maxX),
          TickProblem(ChartInspector(chart).TicksY(), bounds.minY, bounds.maxY)}) {
        if (!problem.isEmpty())
            return problem;
    }
    const PlotMapping mapping = ChartInspector(chart).Mapping();
    // The reduction is made anew from the full series with the present mapping, so a line left
    // over from before a zoom or a resize shows up as a difference.
    if (ChartInspector(chart).DrawnSeries(0)->points() !=
        InPlotUnits(ReduceToPixels(form_->Series1->Points(), mapping), mapping))
        return QStringLiteral("the drawn line is not the reduction for the plot");
    // -1 stands for no readout. Any other index must belong to the present series, which may have
    // become shorter since the mouse last moved.
    const int index = ChartInspector(chart).ReadoutIndex();
    if (index < -1 || index >= form_->Series1->Count())
        return QStringLiteral("the readout shows point %1 of %2")
            .arg(index)
            .arg(form_->Series1->Count());
    // value(0) gives an empty text when the readout has no lines, so a missing readout is reported
    // as a mismatch and not read out of range.
    if (index >= 0 && chart.Readout().lines.value(0) !=
                          QStringLiteral("x = ") + FloatToStr(form_->Series1->XValue(index)))
        return QStringLiteral("the readout of point %1 says %2")
            .arg(index)
            .arg(chart.Readout().lines.value(0));
    return {};
}

// The player works only while the animation is on, and equal scale, which the animation turns
// on too, gives both axes the same length per pixel.
QString WindowSession::CheckView() const
{
    const FallView &fall = *form_->Fall;
    const bool animation = fall.Action(FallView::Command::Animation)->isChecked();
    // Takes all commands from PlayPause to the end as the player's, so one that is not has to
    // stand before PlayPause in the enum.
    for (int command = int(FallView::Command::PlayPause); command < FallView::CommandCount;
         ++command) {
        if (fall.Action(FallView::Command(command))->isEnabled() != animation)
            return QStringLiteral("«%1» is %2 while the animation is %3")
                .arg(fall.Action(FallView::Command(command))->text(),
                     animation ? QStringLiteral("disabled") : QStringLiteral("enabled"),
                     animation ? QStringLiteral("on") : QStringLiteral("off"));
    }
    if (!animation && !fall.Action(FallView::Command::EqualScale)->isChecked())
        return {};
    const PlotMapping mapping = ChartInspector(*form_->Chart1).Mapping();
    // The length per pixel across, divided by that upwards. A span of 8 over 400 pixels and one of
    // 6 over 300 both give 0.02, hence a ratio of 1.
    const double ratio =
        (mapping.SpanX() / mapping.plot.width()) / (mapping.SpanY() / mapping.plot.height());
    // The negated comparison also catches a NaN ratio, such as that of a plot without size.
    if (!(std::abs(ratio - 1) < 1e-6))
        return QStringLiteral("at equal scale x has %1 times y's length per pixel").arg(ratio);
    return {};
}

void WindowSession::NoteReadIn(const QStringList &texts)
{
    // The read-in fails on a text that does not convert or a count of 0; of what the sweep
    // reports after it, it knows nothing.
    for (const QString &message : messages_) {
        // These two are taken as the sweep's, raised after the fields were read, so the read-in
        // still counts. Any other message leaves readIn_ as the last success set it.
        if (message != QStringLiteral("Floating point overflow.") &&
            message != QStringLiteral("Слишком малый шаг изм. угла: больше 10000000 точек."))
            return;
    }
    // Length, count, start, step, number; a text that does not convert was no read-in either,
    // whose message CheckMessages asks for.
    try {
        const long double length = StrToFloat(texts[0]);
        // The third value is how far along the ladder the step is: of length 5 with 10 steps, step
        // 3 is at 3 * (5 / 10) = 1.5. All values are converted before the assignment, so a text
        // that throws leaves the old read-in whole.
        readIn_ = {length, StrToFloat(texts[2]),
                   StrToInt(texts[4]) * (length / StrToInt(texts[1]))};
    } catch (const EConvertError &) {
    }
}

// While «Реальное падение» is on the chart shows either the real path or the line that says why
// there is none; off, neither. What it shows is the fall of the last read-in that succeeded: the
// real path starts where that ladder's step stands at its start tilt.
QString WindowSession::CheckRealFall() const
{
    const RealFallController &realFall = form_->RealFall();
    const FallLadder &ladder = realFall.Ladder();
    // Compared without a tolerance, since both sides should come from converting the same texts.
    if (ladder.length != readIn_.length || ladder.startTilt != readIn_.startTilt)
        return QStringLiteral("the real fall is of a ladder of %1 from %2°, the last read-in's of "
                              "%3 from %4°")
            .arg(double(ladder.length))
            .arg(double(ladder.startTilt))
            .arg(double(readIn_.length))
            .arg(double(readIn_.startTilt));
    if (realFall.PathSeries() && realFall.PathSeries()->Count() > 0) {
        const long double tilt = readIn_.startTilt * std::numbers::pi_v<long double> / 180;
        // At length 5 and step 1.5 the path starts at (0, 1.5) for a tilt of 0 and at (3.5, 0) for
        // one of 90 degrees.
        const QPointF start((readIn_.length - readIn_.step) * std::sin(tilt),
                            readIn_.step * std::cos(tilt));
        // The tolerance grows with the ladder, so that rounding in a very long one is not
        // reported. The magnitudes are used because the fields may hold negative values, which
        // would turn the tolerance negative.
        const double scale = double(std::max(std::fabs(readIn_.length), std::fabs(readIn_.step)));
        // The series keeps its points in ascending x, so the start is somewhere among them.
        const auto points = realFall.PathSeries()->Points();
        const bool found = std::any_of(points.begin(), points.end(), [&](QPointF point) {
            return std::fabs(point.x() - start.x()) <= 1e-9 * scale &&
                   std::fabs(point.y() - start.y()) <= 1e-9 * scale;
        });
        if (!found)
            return QStringLiteral("the real path does not pass the last read-in's step at its "
                                  "start, (%1, %2)")
                .arg(start.x())
                .arg(start.y());
    }
    const bool path = realFall.PathSeries() && realFall.PathSeries()->Count() > 0;
    const bool note = !form_->Fall->Note().isEmpty();
    if (form_->Fall->Note() != realFall.Note())
        return QStringLiteral("the chart's line «%1» is not the real fall's «%2»")
            .arg(form_->Fall->Note(), realFall.Note());
    // While it is on, exactly one of path and line must be there, so equal flags mean both or
    // neither. While it is off, either one is an error.
    if (form_->RealFallAction->isChecked() ? path == note : path || note)
        return QStringLiteral("with the real fall %1 the chart shows %2 real path and %3 line")
            .arg(form_->RealFallAction->isChecked() ? QStringLiteral("on") : QStringLiteral("off"),
                 path ? QStringLiteral("a") : QStringLiteral("no"),
                 note ? QStringLiteral("a") : QStringLiteral("no"));
    return {};
}

// A save that was answered left a file under the name with its type's extension, and no save
// leaves anything else behind.
QString WindowSession::CheckSaved() const
{
    // QFileInfo gives size 0 for a file that does not exist as well as for an empty one, so both
    // are reported.
    if (!savedPath_.isEmpty() && QFileInfo(savedPath_).size() == 0)
        return QStringLiteral("saving to %1 left no file").arg(savedPath_);
    // Hidden files are listed too, since a temporary file may well have a name that starts with a
    // dot.
    const QStringList files = QDir(scratch_->path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        // "save-3.png" has the base name "save-3", without a dot. A leftover such as
        // "save-3.png.tmp" has "save-3.png", and its dot gives it away.
        if (QFileInfo(file).completeBaseName().count(u'.') > 0)
            return QStringLiteral("a save left %1 behind").arg(file);
    }
    return {};
}

// Checks that each field holds a text its correction permits. Unlike the other checks it also
// keeps notes between actions, because a bad text may stay in a field long after the message about
// it.
QString WindowSession::CheckFields()
{
    // A field that changed takes over all messages of this action, and an empty list clears its
    // old ones. Fields that did not change keep theirs, which still explain the text they hold.
    for (int field = 0; field < FieldCount(); ++field) {
        if (!emitted_[field].isEmpty())
            lastChangeMessages_[field] = messages_;
    }
    // Noted only when the number itself changed: lowering the count afterwards does not count as
    // breaking the bound.
    if (!emitted_[NumberField].isEmpty())
        countAtNumberChange_ = Field(CountField)->Text();

    for (int field = 0; field < FieldCount(); ++field) {
        const QString text = Field(field)->Text();
        const QStringList &raised = lastChangeMessages_[field];
        bool holds = true;
        switch (Row(field).correction) {
        case FieldCorrection::None:
            break;
        case FieldCorrection::Count:
            // Either the text is a number as the program would print it, or the last change
            // complained about exactly this text.
            holds = IsPlainCount(text) || raised.contains(Quote(text, IntegerSuffix));
            break;
        case FieldCorrection::BoundByCount: {
            // Held at the count as it stood when the number last changed, unless that failed
            // on either text.
            QString quoted;
            // Without messages both texts must be plain and the number no greater than the count:
            // with a count of 10, a typed 12 may not remain. After a failure it is enough that an
            // integer message was raised, whichever of the two texts it quotes.
            holds = raised.isEmpty()
                        ? IsPlainCount(text) && IsPlainCount(countAtNumberChange_) &&
                              text.toLongLong() <= countAtNumberChange_.toLongLong()
                        : std::any_of(raised.begin(), raised.end(), [&](const QString &message) {
                              return Quoted(message, IntegerSuffix, quoted);
                          });
            break;
        }
        case FieldCorrection::RealSign:
            // A negative value is corrected; anything else stays as typed.
            if (raised.contains(Quote(text, FloatSuffix)))
                break;
            try {
                // Zero and "-0" pass, as neither is less than 0.
                holds = !(StrToFloat(text) < 0);
            } catch (const EConvertError &) {
                // A text that does not convert is acceptable only with its message, and that case
                // has already left the switch above.
                holds = false;
            }
            break;
        }
        if (!holds)
            return QStringLiteral("%1 holds %2 (Edit2 %3) after changes that raised [%4]")
                .arg(QLatin1String(Row(field).editName), Escaped(text),
                     Escaped(Field(CountField)->Text()), raised.join(QStringLiteral(" | ")));
    }
    return {};
}
