// CSV rows gathered into large pieces, each written to the device at once.
#include "core/CsvWriter.h"

#include "core/Errors.h"
#include "core/NumberText.h"

#include <QIODevice>

namespace {
// Large enough that a write costs nothing beside the digits, small enough for any memory.
constexpr qsizetype Chunk = 1 << 20;
} // namespace

void CsvText::Separate()
{
    if (rowStarted_)
        text_.append(',');
    rowStarted_ = true;
}

void CsvText::Text(const char *text)
{
    Separate();
    text_.append(text);
}

void CsvText::Number(double value)
{
    Separate();
    AppendShortest(text_, value, u'.');
}

void CsvText::Number(Extended value)
{
    Separate();
    AppendShortest(text_, value, u'.');
}

void CsvText::EndRow()
{
    text_.append("\r\n");
    rowStarted_ = false;
}

CsvWriter::CsvWriter(QIODevice &device) : device_(device)
{
    text_.reserve(Chunk + 256);
}

void CsvWriter::EndRow()
{
    row_.EndRow();
    if (text_.size() >= Chunk)
        Finish();
}

void CsvWriter::Finish()
{
    WriteAll(device_, text_);
    text_.clear();
}

void CsvWriter::WriteAll(QIODevice &device, const QByteArray &text)
{
    // The rest again after a short write, whose failure only the next write tells the reason of.
    for (qsizetype done = 0; done < text.size();) {
        const qint64 written = device.write(text.constData() + done, text.size() - done);
        if (written <= 0)
            throw EError(device.errorString());
        done += written;
    }
}
