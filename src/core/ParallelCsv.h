#pragma once

// CSV rows formatted a chunk at a time on several threads and written to a device in order.

#include "core/CsvWriter.h"
#include "core/SharedWork.h"

#include <QByteArray>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QIODevice;

namespace core {

// A chunk of rows is a job that appends them to a text (CsvText); helper threads format the
// chunks while the calling thread posts more, and the calling thread writes each text to the
// device as soon as every chunk before it is written: the device gets what one CsvWriter would
// have written, byte for byte. At most `MostUnwritten` chunks wait to be written; posting one
// more first writes the oldest, formatting it here if no helper has begun it, so memory stays a
// few chunks and a system that refuses every helper still gets the whole file from the calling
// thread. A failing write throws EError with the device's reason (as CsvWriter); whatever
// throws, the chunks not begun are dropped and those being formatted are waited for.
class ParallelCsv
{
public:
    using Chunk = std::function<void(CsvText &rows)>;

    // Chunks enough for every helper and the calling thread to have one while the oldest is
    // written.
    static constexpr int UnwrittenPerThread = 2;

    ParallelCsv(QIODevice &device, int helpers);
    ParallelCsv(const ParallelCsv &) = delete;
    ParallelCsv &operator=(const ParallelCsv &) = delete;
    ~ParallelCsv();

    // Queues the chunk after those posted before; writes those done at the front.
    void Post(Chunk chunk);
    // Formats and writes every chunk left; throws the first failure of a chunk or a write.
    void Finish();

private:
    struct Pending
    {
        QByteArray text;
        std::atomic<bool> done = false;
    };

    void WriteFront();

    QIODevice &device_;
    const size_t mostUnwritten_;
    // Before the work, so that the texts outlive every job that writes them.
    std::deque<std::unique_ptr<Pending>> unwritten_;
    SharedWork work_;
};

} // namespace core
