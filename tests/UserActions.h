#pragma once

// User actions on the ladder window decoded from bytes, and the checks the window must pass
// after each one. The window fuzzer feeds its input here, the soak test a seeded random stream.

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QTemporaryDir;
class QTimer;

class TEdit;
class TForm1;

// Reads bytes in order; past the end every byte is 0, so any input decodes to something.
class ByteSource
{
public:
    ByteSource(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return position_ >= size_; }
    uint8_t Byte() { return AtEnd() ? 0 : data_[position_++]; }
    int Below(int count) { return Byte() % count; }
    QByteArray Bytes(int count);

private:
    const uint8_t *data_;
    size_t size_;
    size_t position_ = 0;
};

// The fields a user edits, in the window's order (TypedFields()).
int FieldCount();

struct UserAction
{
    enum Kind
    {
        Type,     // key by key
        Paste,    // from the clipboard
        Set,      // the whole text at once, as setText does
        Clear,    // select all, Delete
        Key,      // one editing key
        Simulate, // a click on «Моделировать»
        Zoom,     // a left drag over the chart: in, or back to the data
        Pan,      // a right drag over the chart; a short one opens the menu
        Wheel,    // notches of the wheel over the chart
        Hover,    // the mouse moved over the chart, which shows the readout
        Menu,     // a right click on the chart and a command of its menu or «Вид», or none
        ChartKey, // a key while the chart has the focus: the player's, copying, a toggle's
        Strip,    // the mouse over the chart and a click on a button of its icon strip
        FirstOnChart = Zoom,
    };
    // Where typing or pasting goes.
    enum Where
    {
        OverAll,
        AtEnd,
        AtStart,
        InMiddle,
        AsLeft, // the caret and selection the last action left
    };

    Kind kind = Simulate;
    int field = 0;
    Where where = OverAll;
    QString text;
    int key = 0;
    int modifiers = 0;
    // On the chart, as fractions of its view; a little beyond either edge too.
    QPointF from, to;
    // Wheel notches, up (in) positive; the menu's command, MenuCommandCount for none; the
    // strip's button.
    int count = 0;
};

// The commands of the chart's menu, the submenu «Вид»'s included, and those of its icon strip.
extern const int MenuCommandCount;
extern const int StripCommandCount;

// The locale a session runs in: the C one (decimal point) or German (decimal comma).
QLocale DecodeLocale(ByteSource &source);
// Numbers in the locale's form are the likeliest texts; small angle steps are rare, so that
// most sweeps stay short, but they do come up.
UserAction DecodeAction(ByteSource &source, QChar separator);
// One line that says what the action does, with every unusual character escaped.
QString Describe(const UserAction &action);

// A fresh ladder window, shown offscreen, whose error path records the messages. Perform runs
// one action and checks what must hold after any action.
class WindowSession
{
public:
    // A click that would draw more points than this is skipped: under the sanitizers a sweep
    // near the program's own limit takes seconds. Clicks the program refuses still happen.
    static constexpr int DefaultSweepBudget = 1'000'000;

    explicit WindowSession(int sweepBudget = DefaultSweepBudget);
    ~WindowSession();
    WindowSession(const WindowSession &) = delete;
    WindowSession &operator=(const WindowSession &) = delete;

    // Empty when every check holds, else what broke.
    QString Perform(const UserAction &action);

    TForm1 &Form() const { return *form_; }
    // The latest actions, one a line, as performed.
    QString History() const { return history_.join(u'\n'); }

private:
    TEdit *Field(int index) const;
    void Run(const UserAction &action);
    QString CheckMessages(const UserAction &action) const;
    QString CheckSeries() const;
    QString CheckChart() const;
    QString CheckView() const;
    QString CheckRealFall() const;
    // After a click: the ladder of the texts it read in, if the read-in succeeded.
    void NoteReadIn(const QStringList &texts);
    QString CheckFields();
    QString CheckSaved() const;
    // Answers the save dialogs with a new file in the scratch folder, each type in turn.
    void AnswerSaveDialogs();

    // Roughly how many points a click would draw now; 0 when it draws none.
    long double ExpectedSweep() const;

    int sweepBudget_;
    std::unique_ptr<TForm1> form_;
    QStringList history_;
    QStringList messages_;
    // The texts each field took on during the action.
    std::vector<QStringList> emitted_;
    int changes_ = 0;
    // Per field: the messages of the last action that changed its text.
    std::vector<QStringList> lastChangeMessages_;
    // The step count's text when the step number last changed.
    QString countAtNumberChange_;
    // The ladder of the last read-in that succeeded, worked out here from the texts it read:
    // length, start tilt, the step's distance from the foot.
    struct ReadLadder
    {
        long double length = 0, startTilt = 0, step = 0;
    };
    ReadLadder readIn_;
    // Where the saves go, and the file the last save dialog was answered with.
    std::unique_ptr<QTemporaryDir> scratch_;
    int saves_ = 0;
    QString savedPath_;
    // Closes the print dialogs the menu opens.
    std::unique_ptr<QTimer> dialogCloser_;
};
