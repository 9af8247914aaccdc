// The input fields' table and what is made from it: the layout, the corrections, the read-in.
#include "app/InputFields.h"

#include "app/Unit1.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "model/Ladder.h"
#include "platform/Colors.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {
using Correction = FieldCorrection;
using ReadIn = FieldReadIn;

// The order of the rows matters: the spacing in Edit5 is worked out from the length and the count,
// so its row must stay below those of Edit1 and Edit2. ReadInputs follows the `real` or `integer`
// pointer that a row's ReadIn kind calls for without testing it, so the two must agree in each
// row. The help texts are only marked for translation here; OptionHelp looks them up when asked.
const std::array<InputField, 6> Fields = {{
    {"Edit1", &TForm1::Edit1, "Label1", &TForm1::Label1, u"Длина лестницы ", u"2", 56,
     Correction::RealSign, ReadIn::Real, &TForm1::LadderLength, nullptr, &TForm1::Edit1Change,
     "length", QT_TRANSLATE_NOOP("InputFields", "Длина лестницы.")},
    {"Edit2", &TForm1::Edit2, "Label2", &TForm1::Label2, u"Кол-во ступенек", u"10", 88,
     Correction::Count, ReadIn::Integer, nullptr, &TForm1::StepCount, &TForm1::Edit2Change, "steps",
     QT_TRANSLATE_NOOP("InputFields", "Количество ступенек.")},
    {"Edit3", &TForm1::Edit3, "Label3", &TForm1::Label3, u"Угол наклона ", u"30", 120,
     Correction::RealSign, ReadIn::Real, &TForm1::StartAngle, nullptr, &TForm1::Edit3Change, "tilt",
     QT_TRANSLATE_NOOP("InputFields", "Начальный угол наклона, градусы.")},
    {"Edit4", &TForm1::Edit4, "Label4", &TForm1::Label4, u"Шаг изм. угла", u"1", 152,
     Correction::RealSign, ReadIn::Real, &TForm1::AngleStep, nullptr, &TForm1::Edit4Change,
     "tilt-step", QT_TRANSLATE_NOOP("InputFields", "Шаг изменения угла, градусы.")},
    {"Edit5", &TForm1::Edit5, "Label5", &TForm1::Label5, u"Расст. между ступ. ", u"", 184,
     Correction::None, ReadIn::Spacing, &TForm1::StepSpacing, nullptr, nullptr, nullptr, nullptr},
    {"Edit6", &TForm1::Edit6, "Label6", &TForm1::Label6, u"Номер ступеньки", u"7", 216,
     Correction::BoundByCount, ReadIn::Integer, nullptr, &TForm1::StepNumber, &TForm1::Edit6Change,
     "step", QT_TRANSLATE_NOOP("InputFields", "Номер ступеньки.")},
}};

// Where every field and label stands across the window.
constexpr int LabelLeft = 16;
constexpr int FieldLeft = 136;
constexpr QSize FieldSize(57, 21);

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The step count or step number a text holds. -2147483648 is refused like any integer out of
// range: its magnitude does not fit 32 bits, so no correction could make it a count.
int32_t StepInteger(const QString &text)
{
    const int32_t value = StrToInt(text);
    // CorrectInput takes std::abs of the result, which is undefined for this one value. The lowest
    // that passes is -2147483647.
    if (value == std::numeric_limits<int32_t>::min())
        throw InvalidInteger(text);
    return value;
}

// The field whose count a step number is held to.
TEdit *CountField(const TForm1 &form)
{
    // Finds the row by its correction and not by its name, so the count may move within the table.
    // CorrectInput uses the result untested: a table with a BoundByCount row needs a Count row
    // too.
    for (const InputField &field : Fields) {
        if (field.correction == Correction::Count)
            return form.*field.edit;
    }
    return nullptr;
}

// A screen reader names a field after the label beside it; the blanks that pad some captions
// are not part of the name.
void NameAfterLabel(TEdit *edit, TLabel *label)
{
    label->setBuddy(edit);
    QString name = label->Caption();
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    edit->setAccessibleName(name);
}
} // namespace

std::span<const InputField> InputFields()
{
    return Fields;
}

std::span<const InputField *const> TypedFields()
{
    // Built on the first call and kept. The pointers stay good because they point into the
    // constant table, which is never resized; five of its six rows qualify.
    static const std::vector<const InputField *> typed = [] {
        std::vector<const InputField *> fields;
        for (const InputField &field : Fields) {
            if (field.Typed())
                fields.push_back(&field);
        }
        return fields;
    }();
    return typed;
}

const InputField &FieldOf(const TForm1 &form, const TEdit *edit)
{
    // Compares the addresses of the edits, so the form's fields must have been placed before.
    for (const InputField &field : Fields) {
        if (form.*field.edit == edit)
            return field;
    }
    throw EError(
        QCoreApplication::translate("InputFields", "Нет поля ввода %1").arg(edit->objectName()));
}

void PlaceInputLabels(TForm1 &form)
{
    // Has to run before PlaceInputFields, which reads each row's label from the form to name the
    // field after it.
    for (const InputField &field : Fields) {
        auto *label = form.Place<TLabel>(field.labelName, {LabelLeft, field.top, 0, 0});
        label->SetCaption(Text(field.caption));
        label->SetColor(clYellow);
        label->setAlignment(Qt::AlignCenter);
        form.*field.label = label;
    }
}

void PlaceInputFields(TForm1 &form)
{
    for (const InputField &field : Fields) {
        auto *edit = form.Place<TEdit>(field.editName, {{FieldLeft, field.top}, FieldSize});
        edit->setText(Text(field.text));
        // The spacing is shown but not typed; ReadInputs writes it.
        if (!field.Typed())
            edit->SetEnabled(false);
        NameAfterLabel(edit, form.*field.label);
        form.*field.edit = edit;
    }
}

// Writing a text can set off the field's change handler and so this function again, so each
// correction has to leave a text that a second run accepts as it is: -5 becomes 5, which is then
// left alone.
void CorrectInput(TForm1 &form, const InputField &field)
{
    TEdit *edit = form.*field.edit;
    switch (field.correction) {
    case Correction::None:
        return;
    case Correction::RealSign:
        // A text that is not a number throws here, before anything is written. Zero and above
        // return at once, which keeps the user's own spelling, such as trailing zeros.
        if (StrToFloat(edit->Text()) >= 0)
            return;
        edit->SetTextRethrowing(FloatToStr(-StrToFloat(edit->Text())));
        return;
    case Correction::Count:
        edit->SetTextRethrowing(IntToStr(std::abs(StepInteger(edit->Text()))));
        return;
    case Correction::BoundByCount: {
        const TEdit *count = CountField(form);
        // Both texts are converted before either is compared, so a bad step count also stops the
        // correction of the step number.
        const int32_t k = StepInteger(edit->Text());
        const int32_t n = StepInteger(count->Text());
        // With a count of 10, a step of 15 becomes 10 here, while -3 passes and loses its sign
        // below. The count's own text is copied, so its sign too is dropped by the second write.
        if (k > n)
            edit->SetTextRethrowing(count->Text());
        // Read afresh: the nested run may have changed it.
        edit->SetTextRethrowing(IntToStr(std::abs(StepInteger(edit->Text()))));
        return;
    }
    }
}

// Fills the form's model fields from the top row down. Nothing is rolled back when a row throws:
// if the step count does not convert, the length is already the new one and the rest are still the
// old ones.
void ReadInputs(TForm1 &form)
{
    for (const InputField &field : Fields) {
        TEdit *edit = form.*field.edit;
        switch (field.readIn) {
        case ReadIn::Real:
            form.*field.real = StrToFloat(edit->Text());
            break;
        case ReadIn::Integer:
            form.*field.integer = StepInteger(edit->Text());
            break;
        case ReadIn::Spacing:
            // Uses the length and count that this same loop has just stored, not the text of the
            // field. A length of 2 over 10 steps gives 0.2, which is then written into the field.
            form.*field.real = model::StepSpacing(form.LadderLength, form.StepCount);
            edit->SetTextRethrowing(FloatToStr(form.*field.real));
            break;
        }
    }
}

QStringList TypedTexts(const TForm1 &form)
{
    QStringList texts;
    for (const InputField *field : TypedFields())
        texts << (form.*field->edit)->Text();
    return texts;
}

QString OptionHelp(const InputField &field)
{
    // The context must be the one the table's texts are marked with, or the lookup finds no
    // translation and gives the source text back. The spacing row has no help, so this is meant
    // for the typed rows.
    return QCoreApplication::translate("InputFields", field.optionHelp);
}
