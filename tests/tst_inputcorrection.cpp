// The fields correct themselves while the user types or pastes.
#include "FormFixture.h"
#include "app/InputFields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

namespace {
// One user action on a field: typing keys one by one, pasting a text over the whole field, or
// emptying it.
struct Action
{
    // These names also belong to the free helper functions below; being scoped to Action they
    // don't clash, and inside the struct's switch they need the Action:: prefix.
    enum Kind
    {
        Type,
        Paste,
        Clear
    } kind;
    QString field;
    QString text;
};

Action Type(const QString &field, const QString &text)
{
    return {Action::Type, field, text};
}
Action Paste(const QString &field, const QString &text)
{
    return {Action::Paste, field, text};
}
Action Clear(const QString &field)
{
    return {Action::Clear, field, {}};
}

// The texts of the fields a user types into, Edit1 to Edit4 and Edit6 (TypedFields()).
using Texts = QStringList;
// The list skips Edit5, so index 4 means Edit6. These are also the texts that the rows expect in
// fields they leave alone.
const Texts Stored{"2", "10", "30", "1", "7"};

// Works on a copy, so Stored stays intact from row to row. The index is not checked and has to lie
// between 0 and 4.
Texts With(const Texts &base, int field, const QString &text)
{
    Texts texts = base;
    texts[field] = text;
    return texts;
}

// Plain concatenation keeps a text such as %1 literal, where arg() would take it for a
// placeholder. The closing full stop belongs to the recorded message; the exception's own text has
// none, as nestedFailureReachesTheCodeThatSetTheText() shows.
QString FloatMessage(const QString &text)
{
    return QLatin1Char('\'') + text + QStringLiteral("' is not a valid floating point value.");
}
QString IntegerMessage(const QString &text)
{
    return QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value.");
}
} // namespace
Q_DECLARE_METATYPE(Action)

class TestInputCorrection : public QObject
{
    Q_OBJECT

private:
    // The name has to match the object name of an existing TEdit, because Perform() uses the
    // result without a null check.
    static TEdit *Field(FormFixture &form, const QString &name)
    {
        return form->findChild<TEdit *>(name);
    }

    static void Perform(FormFixture &form, const Action &action)
    {
        TEdit *edit = Field(form, action.field);
        edit->setFocus();
        switch (action.kind) {
        case Action::Type:
            // Each key is a change of its own, so the field's handler also sees the unfinished
            // texts. Typing -5 into an empty field reports "-" before the 5 arrives.
            QTest::keyClicks(edit, action.text);
            break;
        case Action::Paste:
            QGuiApplication::clipboard()->setText(action.text);
            // With the old text selected, the paste replaces it in one change, so no message for
            // an empty text comes in between.
            edit->selectAll();
            edit->paste();
            break;
        case Action::Clear:
            edit->selectAll();
            // Deleting the selection leaves an empty text, which is no number. That is why rows
            // starting with Clear expect a message for '' first.
            QTest::keyClick(edit, Qt::Key_Delete);
            break;
        }
    }

    static Texts InputTexts(FormFixture &form) { return TypedTexts(*form); }

private slots:
    // Runs before each data row as well, so a row that switched to German can't affect the next
    // one.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // The errors column lists messages in the order they are raised, including those for texts
    // that exist only while typing.
    void corrections_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<Action>>("actions");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("errors");

        // Dropping the sign writes the number afresh, which also loses the trailing zero: -2.50
        // becomes 2.5.
        QTest::newRow("negative length loses its sign")
            << "C" << QList{Paste("Edit1", "-2.50")} << With(Stored, 0, "2.5") << QStringList();
        // Here the sign goes as soon as -2 is complete. The field then holds 2, and the remaining
        // keys make 2.50, which is not negative and so keeps its zero.
        QTest::newRow("typed negative length")
            << "C" << QList{Clear("Edit1"), Type("Edit1", "-2.50")} << With(Stored, 0, "2.50")
            << QStringList{FloatMessage(""), FloatMessage("-")};
        QTest::newRow("texts left as typed")
            << "C" << QList{Paste("Edit1", "2.50"), Paste("Edit3", "1e1"), Paste("Edit4", "-0")}
            << Texts{"2.50", "10", "1e1", "-0", "7"} << QStringList();
        // Negative zero is not less than zero, so nothing is rewritten and the sign stays.
        QTest::newRow("negative zero stays")
            << "C" << QList{Paste("Edit3", "-0.0"), Paste("Edit4", "-0e5")}
            << Texts{"2", "10", "-0.0", "-0e5", "7"} << QStringList();
        // The rewritten number takes its short general form, so -1e1 turns into 10 while -1E-5
        // keeps an exponent.
        QTest::newRow("negative exponent form")
            << "C" << QList{Paste("Edit4", "-1E-5"), Paste("Edit3", "-1e1")}
            << Texts{"2", "10", "10", "1E-5", "7"} << QStringList();
        QTest::newRow("lone minus in the angle, then -5")
            << "C" << QList{Clear("Edit3"), Type("Edit3", "-"), Type("Edit3", "5")}
            << With(Stored, 2, "5") << QStringList{FloatMessage(""), FloatMessage("-")};
        QTest::newRow("emptied length")
            << "C" << QList{Clear("Edit1")} << With(Stored, 0, "") << QStringList{FloatMessage("")};
        QTest::newRow("text taken as data")
            << "C" << QList{Paste("Edit3", "%s%n%1")} << With(Stored, 2, "%s%n%1")
            << QStringList{FloatMessage("%s%n%1")};

        QTest::newRow("count -3") << "C" << QList{Paste("Edit2", "-3")} << With(Stored, 1, "3")
                                  << QStringList();
        // Unlike the length and the angles, a count is put into plain decimal form even when it is
        // not negative, so the plus sign goes.
        QTest::newRow("count +5") << "C" << QList{Paste("Edit2", "+5")} << With(Stored, 1, "5")
                                  << QStringList();
        QTest::newRow("count 007")
            << "C" << QList{Paste("Edit2", "007")} << With(Stored, 1, "7") << QStringList();
        QTest::newRow("count blank 12")
            << "C" << QList{Paste("Edit2", " 12")} << With(Stored, 1, "12") << QStringList();
        // A blank alone is no number and is reported. With the 1 added the text converts, the
        // blank is dropped, and the 2 completes 12.
        QTest::newRow("count typed blank 12")
            << "C" << QList{Clear("Edit2"), Type("Edit2", " 12")} << With(Stored, 1, "12")
            << QStringList{IntegerMessage(""), IntegerMessage(" ")};
        QTest::newRow("count typed -3")
            << "C" << QList{Clear("Edit2"), Type("Edit2", "-3")} << With(Stored, 1, "3")
            << QStringList{IntegerMessage(""), IntegerMessage("-")};
        // The dollar sign marks hexadecimal: 1 * 16 + 10 = 26.
        QTest::newRow("count in hexadecimal")
            << "C" << QList{Paste("Edit2", "$1A")} << With(Stored, 1, "26") << QStringList();
        QTest::newRow("count 0 accepted")
            << "C" << QList{Paste("Edit2", "0")} << With(Stored, 1, "0") << QStringList();
        // A leading blank is accepted but a trailing one is not; the failing text stays in the
        // field unchanged.
        QTest::newRow("count with a trailing blank")
            << "C" << QList{Paste("Edit2", "12 ")} << With(Stored, 1, "12 ")
            << QStringList{IntegerMessage("12 ")};
        // The value itself fits a 32-bit int, but its magnitude 2147483648 is one above the
        // largest, 2147483647. It is reported like a text that is no number.
        QTest::newRow("count whose magnitude does not fit")
            << "C" << QList{Paste("Edit2", "-2147483648")} << With(Stored, 1, "-2147483648")
            << QStringList{IntegerMessage("-2147483648")};

        QTest::newRow("number above the count")
            << "C" << QList{Paste("Edit6", "12")} << With(Stored, 4, "10") << QStringList();
        // The 1 passes, then 12 exceeds the count of 10 and becomes 10. Only the emptied field is
        // reported.
        QTest::newRow("number typed above the count")
            << "C" << QList{Clear("Edit6"), Type("Edit6", "12")} << With(Stored, 4, "10")
            << QStringList{IntegerMessage("")};
        QTest::newRow("number -3")
            << "C" << QList{Paste("Edit6", "-3")} << With(Stored, 4, "3") << QStringList();
        // The sign is dropped before the bound is applied: -20 gives 20, then 10. The other order
        // would leave 20 standing.
        QTest::newRow("number -20 settles at the count")
            << "C" << QList{Paste("Edit6", "-20")} << With(Stored, 4, "10") << QStringList();
        // The bound comes from the text now in Edit2, which is 5, and not from the model, whose
        // count is still 10.
        QTest::newRow("number bounded by a count text as it stands")
            << "C" << QList{Paste("Edit2", " 5"), Paste("Edit6", "9")}
            << Texts{"2", "5", "30", "1", "5"} << QStringList();
        QTest::newRow("lowering the count leaves the number until it changes")
            << "C" << QList{Paste("Edit2", "5")} << With(Stored, 1, "5") << QStringList();
        // The typed 1 joins the stored 7 to make 71, which the new count cuts to 5.
        QTest::newRow("the number is bounded again when it changes")
            << "C" << QList{Paste("Edit2", "5"), Type("Edit6", "1")}
            << Texts{"2", "5", "30", "1", "5"} << QStringList();
        // The first message comes from the change to Edit2, the second from Edit6, whose handler
        // converts the count text too. The 3 itself is kept.
        QTest::newRow("number fails on the count text")
            << "C" << QList{Paste("Edit2", "x"), Paste("Edit6", "3")}
            << Texts{"2", "x", "30", "1", "3"}
            << QStringList{IntegerMessage("x"), IntegerMessage("x")};
        QTest::newRow("number whose magnitude does not fit")
            << "C" << QList{Paste("Edit6", "-2147483648")} << With(Stored, 4, "-2147483648")
            << QStringList{IntegerMessage("-2147483648")};
        // The number is never bounded by a count that does not fit, so never copies it.
        QTest::newRow("number typed after a count whose magnitude does not fit")
            << "C" << QList{Paste("Edit2", "-2147483648"), Type("Edit6", "5")}
            << Texts{"2", "-2147483648", "30", "1", "75"}
            << QStringList{IntegerMessage("-2147483648"), IntegerMessage("-2147483648")};

        QTest::newRow("comma locale: negative length")
            << "de" << QList{Paste("Edit1", "-2,50")} << With(Stored, 0, "2,5") << QStringList();
        // In German the comma is the decimal separator, so -0.5 fails to convert and keeps its
        // sign.
        QTest::newRow("comma locale: a point is no separator")
            << "de" << QList{Paste("Edit4", "-0.5")} << With(Stored, 3, "-0.5")
            << QStringList{FloatMessage("-0.5")};
        QTest::newRow("comma locale: small angle step") << "de" << QList{Paste("Edit4", "-0,00001")}
                                                        << With(Stored, 3, "1E-5") << QStringList();
        // Both corrections build on each other: -8 becomes 8, and -20 becomes 20 and is then
        // bounded by that 8.
        QTest::newRow("comma locale: count and number")
            << "de" << QList{Paste("Edit2", "-8"), Paste("Edit6", "-20")}
            << Texts{"2", "8", "30", "1", "8"} << QStringList();
    }
    void corrections()
    {
        QFETCH(QString, locale);
        QFETCH(QList<Action>, actions);
        QFETCH(Texts, texts);
        QFETCH(QStringList, errors);
        // The default locale has to be in place before the form is built, so that its start-up
        // read-in already runs under it.
        QLocale::setDefault(locale == "de" ? QLocale(QLocale::German) : QLocale::c());
        FormFixture form;
        for (const Action &action : actions)
            Perform(form, action);
        QCOMPARE(InputTexts(form), texts);
        // The whole list is compared, so a surplus message fails the row just as a missing one
        // does.
        QCOMPARE(form.errors, errors);
        // The handlers touch texts only; the model still holds the start-up read-in.
        QCOMPARE(form->LadderLength, 2.0L);
        QCOMPARE(form->StepCount, 10);
        QCOMPARE(form->StepNumber, 7);
    }

    // After x is typed in front of the 2, the caret must stand behind the x. Had it jumped to the
    // end, Backspace would delete the 2 and leave x.
    void failedTextKeepsTheCaret()
    {
        FormFixture form;
        form->Edit1->setFocus();
        form->Edit1->setCursorPosition(0);
        QTest::keyClick(form->Edit1, Qt::Key_X);
        QCOMPARE(form->Edit1->Text(), QStringLiteral("x2"));
        QCOMPARE(form->Edit1->cursorPosition(), 1);
        QCOMPARE(form.errors, QStringList{FloatMessage("x2")});
        QTest::keyClick(form->Edit1, Qt::Key_Backspace);
        QCOMPARE(form->Edit1->Text(), QStringLiteral("2"));
        QCOMPARE(form.errors.size(), 1);
    }

    void realBoxWhileTypingLeavesTheFieldAsTyped()
    {
        FormFixture form;
        RealErrorBoxes boxes;
        form->Edit3->setFocus();
        // The minus replaces the selected text in one change, so the box for "-" is the only one;
        // emptying the field first would add another.
        form->Edit3->selectAll();
        QTest::keyClicks(form->Edit3, QStringLiteral("-7"));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.front().text, FloatMessage("-"));
        QCOMPARE(form->Edit3->Text(), QStringLiteral("7"));
        // Focus may return only after further events have been handled, so the check is retried
        // and not made once.
        QTRY_COMPARE(QApplication::focusWidget(), form->Edit3);
    }

    void emptiedLengthFailsTheReadInToo()
    {
        FormFixture form;
        // A first good run draws the 61 points that must survive the failed one.
        form.ClickSimulate();
        QCOMPARE(form->Series1->Count(), 61);
        form.Retype(form->Edit1, QString());
        form.ClickSimulate();
        // The first message comes from the change to the field, the second from the read-in that
        // the click starts.
        QCOMPARE(form.errors, (QStringList{FloatMessage(""), FloatMessage("")}));
        QCOMPARE(form->Series1->Count(), 61);
        QCOMPARE(form->Edit1->Text(), QString());
    }

    void countWhoseMagnitudeDoesNotFitNeverReachesTheModel()
    {
        FormFixture form;
        form.ClickSimulate();
        QApplication::clipboard()->setText(QStringLiteral("-2147483648"));
        form->Edit2->setFocus();
        form->Edit2->selectAll();
        form->Edit2->paste();
        form->Edit6->setFocus();
        // Puts the caret behind the 7, so that the typed key gives 75.
        form->Edit6->end(false);
        QTest::keyClicks(form->Edit6, QStringLiteral("5"));
        QCOMPARE(form.TakeErrors(), QStringList(2, IntegerMessage("-2147483648")));
        QCOMPARE(form->Edit6->Text(), QStringLiteral("75"));

        form.ClickSimulate();
        // One message, though Edit6 holds 75: the read-in stops at the count, and the model, Edit5
        // and the curve keep their earlier values.
        QCOMPARE(form.TakeErrors(), QStringList{IntegerMessage("-2147483648")});
        QCOMPARE(form->StepCount, 10);
        QCOMPARE(form->StepNumber, 7);
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0.2"));
        QCOMPARE(form->Series1->Count(), 61);
    }

    void zeroCountFailsOnTheDivision()
    {
        FormFixture form;
        form.ClickSimulate();
        form.Retype(form->Edit2, QStringLiteral("0"));
        QCOMPARE(form->Edit2->Text(), QStringLiteral("0"));
        // Zero passes the field's check because it is a valid integer; it fails only when the
        // simulation divides by it.
        QVERIFY(form.errors.isEmpty());
        form.ClickSimulate();
        QCOMPARE(form.errors, QStringList{"Floating point division by zero."});
        QCOMPARE(form->Edit5->Text(), QStringLiteral("0.2"));
        QCOMPARE(form->Series1->Count(), 61);
    }

    // Lowering the count leaves the 7 in Edit6, and the read-in doesn't bound it either. The model
    // therefore gets step 7 of 5, and the curve ends left of zero.
    void numberAboveCountGivesNegativeX()
    {
        FormFixture form;
        form.Retype(form->Edit2, QStringLiteral("5"));
        QCOMPARE(form->Edit6->Text(), QStringLiteral("7"));
        form.ClickSimulate();
        QVERIFY(form.errors.isEmpty());
        QCOMPARE(form->StepNumber, 7);
        QVERIFY(form->Series1->XValue(form->Series1->Count() - 1) < 0);
    }

    void nestedFailureReachesTheCodeThatSetTheText()
    {
        FormFixture form;
        form->Edit2->setText(QStringLiteral("x"));
        // Setting x already reported a failure of its own, which must not count in the check
        // below.
        form.errors.clear();
        bool thrown = false;
        try {
            // The new text raises Edit6's change handler, which fails on the x in Edit2. The
            // exception has to reach this caller and not the recorded errors, with the 4 already
            // in place.
            form->Edit6->SetTextRethrowing(QStringLiteral("4"));
        } catch (const EConvertError &error) {
            thrown = error.Message() == QStringLiteral("'x' is not a valid integer value");
        }
        QVERIFY(thrown);
        QVERIFY(form.errors.isEmpty());
        QCOMPARE(form->Edit6->Text(), QStringLiteral("4"));
    }
};

LADDER_TEST_MAIN(TestInputCorrection)
#include "tst_inputcorrection.moc"
