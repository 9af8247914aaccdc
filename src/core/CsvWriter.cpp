// CSV rows gathered into large pieces, each written to the device at once.
#include "core/CsvWriter.h"

#include "core/Errors.h"
#include "core/NumberText.h"

#include <QIODevice>

namespace {
// Large enough that a write costs nothing beside the digits, small enough for any memory.
constexpr qsizetype Chunk = 1 << 20;
} // namespace

CsvWriter::CsvWriter(QIODevice &device) : device_(device)
{
    text_.reserve(Chunk + 256);
}

void CsvWriter::Separate()
{
    if (rowStarted_)
        text_.append(',');
    rowStarted_ = true;
}

void CsvWriter::Text(const char *text)
{
    Separate();
    text_.append(text);
}

void CsvWriter::Number(double value)
{
    Separate();
    AppendShortest(text_, value, u'.');
}

void CsvWriter::Number(Extended value)
{
    Separate();
    AppendShortest(text_, value, u'.');
}

void CsvWriter::EndRow()
{
    text_.append("\r\n");
    rowStarted_ = false;
    if (text_.size() >= Chunk)
        Finish();
}

void CsvWriter::Finish()
{
    // The rest again after a short write, whose failure only the next write tells the reason of.
    for (qsizetype done = 0; done < text_.size();) {
        const qint64 written = device_.write(text_.constData() + done, text_.size() - done);
        if (written <= 0)
            throw EError(device_.errorString());
        done += written;
    }
    text_.clear();
}
