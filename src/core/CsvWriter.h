#pragma once

// CSV for programs: rows of texts and numbers in their shortest exact form with a point.

#include "core/Extended.h"

#include <QByteArray>

class QIODevice;

// CSV (RFC 4180) for programs, written to a device in large pieces: fields separated by commas,
// rows ended by CR LF, every number in the shortest form that reads back to it with a decimal
// point whatever the locale. Throws EError with the device's reason when a write fails.
class CsvWriter
{
public:
    explicit CsvWriter(QIODevice &device);

    // A field of plain text that needs no quotes: a header, a name.
    void Text(const char *text);
    void Number(double value);
    void Number(Extended value);
    void EndRow();
    // Writes the rows held back; without it the last of them stay unwritten.
    void Finish();

private:
    void Separate();

    QIODevice &device_;
    QByteArray text_;
    bool rowStarted_ = false;
};
