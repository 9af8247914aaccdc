#pragma once

// The main window's input fields, described once: the layout of each field and its label, the
// correction while typing, the read-in into the model, the batch mode's option and how tests
// type into it are all made from the table InputFields(). A field more is a row of the table in
// InputFields.cpp, with its edit, its label and its model field in TForm1; a correction or a
// read-in of a new kind is one case more there.

#include "core/Extended.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class QObject;
class TEdit;
class TForm1;
class TLabel;

// What a field's change handler does to its text.
enum class FieldCorrection
{
    None,
    // A negative number loses its sign; any other text stays as typed.
    RealSign,
    // Written as the plain decimal of its magnitude: the step count.
    Count,
    // Held at the step count's text, then written as the plain decimal of its magnitude.
    BoundByCount,
};

// How the read-in takes the field in, in the table's order.
enum class FieldReadIn
{
    // Its text as a float into the model field `real`.
    Real,
    // Its text as a 32-bit integer into the model field `integer`.
    Integer,
    // The step spacing, the length over the count read in before it, into `real`, shown here.
    Spacing,
};

struct InputField
{
    const char *editName;
    TEdit *TForm1::*edit;
    const char *labelName;
    TLabel *TForm1::*label;
    // The label's caption and the stored text, as the window has always had them.
    const char16_t *caption;
    const char16_t *text;
    // The field's and its label's top in the window.
    int top;

    FieldCorrection correction;
    FieldReadIn readIn;
    // The model field the read-in fills: `real` for a float or the spacing, `integer` for an
    // integer.
    Extended TForm1::*real;
    int32_t TForm1::*integer;
    // The window's own name for the change handler, or none: the correction runs itself.
    void (TForm1::*change)(QObject *sender);

    // The batch mode's option, without its dashes, and its help; none for a field it does not
    // take.
    const char *option;
    const char *optionHelp;

    // Whether the user types into it: every field but the one the read-in fills.
    bool Typed() const { return readIn != FieldReadIn::Spacing; }
    // What tests type into it: integers, or floats.
    bool TakesInteger() const { return readIn == FieldReadIn::Integer; }
};

// The fields from the top of the window down, which is the read-in's order.
std::span<const InputField> InputFields();
// Those a user types into, in that order: the tab order, the batch mode's options, the tests'.
std::span<const InputField *const> TypedFields();
// The row of a field of the window.
const InputField &FieldOf(const TForm1 &form, const TEdit *edit);

// The labels and the fields of every row, in this order, which is their drawing order.
void PlaceInputLabels(TForm1 &form);
void PlaceInputFields(TForm1 &form);
// The field's correction, as its change handler runs it.
void CorrectInput(TForm1 &form, const InputField &field);
// The fields' texts into the model, row by row; a text that does not convert ends it there, with
// the rows before it taken in.
void ReadInputs(TForm1 &form);
// Every typed field's text, in the table's order.
QStringList TypedTexts(const TForm1 &form);
// The batch option's help in the user's language.
QString OptionHelp(const InputField &field);
