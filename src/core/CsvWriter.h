#pragma once

// CSV for programs: rows of texts and numbers in their shortest exact form with a point.

#include "core/Extended.h"

#include <QByteArray>

class QIODevice;

// CSV (RFC 4180) rows appended to a text: fields separated by commas, rows ended by CR LF,
// every number in the shortest form that reads back to it with a decimal point whatever the
// locale.
class CsvText
{
public:
    explicit CsvText(QByteArray &text) : text_(text) {}

    // Room for so many bytes more, so that the rows to come need not move the text.
    void Reserve(qsizetype bytes) { text_.reserve(text_.size() + bytes); }

    // A field of plain text that needs no quotes: a header, a name.
    void Text(const char *text);
    void Number(double value);
    void Number(Extended value);
    void EndRow();

private:
    void Separate();

    QByteArray &text_;
    bool rowStarted_ = false;
};

// CSV rows written to a device in large pieces. Throws EError with the device's reason when a
// write fails.
class CsvWriter
{
public:
    explicit CsvWriter(QIODevice &device);
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;

    void Text(const char *text) { row_.Text(text); }
    void Number(double value) { row_.Number(value); }
    void Number(Extended value) { row_.Number(value); }
    void EndRow();
    // Writes the rows held back; without it the last of them stay unwritten.
    void Finish();

    // Writes all of `text` to the device, again after a short write.
    static void WriteAll(QIODevice &device, const QByteArray &text);

private:
    QIODevice &device_;
    QByteArray text_;
    CsvText row_{text_};
};
