// CSV chunks formatted by the shared work's threads and written in the order they were posted.
#include "core/ParallelCsv.h"

#include <QIODevice>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace core {

ParallelCsv::ParallelCsv(QIODevice &device, int helpers)
    : device_(device),
      mostUnwritten_(static_cast<size_t>(std::max(helpers, 0) + 1) * UnwrittenPerThread),
      work_(helpers)
{
}

ParallelCsv::~ParallelCsv() = default;

void ParallelCsv::Post(Chunk chunk)
{
    while (unwritten_.size() >= mostUnwritten_)
        WriteFront();
    Pending &pending = *unwritten_.emplace_back(std::make_unique<Pending>());
    work_.Post([&pending, chunk = std::move(chunk)] {
        CsvText rows(pending.text);
        chunk(rows);
        pending.done.store(true, std::memory_order_release);
    });
    while (!unwritten_.empty() && unwritten_.front()->done.load(std::memory_order_acquire))
        WriteFront();
}

void ParallelCsv::Finish()
{
    while (!unwritten_.empty())
        WriteFront();
    work_.Finish([] {});
}

void ParallelCsv::WriteFront()
{
    Pending &front = *unwritten_.front();
    work_.HelpUntil([&front] { return front.done.load(std::memory_order_acquire); });
    // A chunk that failed threw above; every other one is done once no job is left.
    if (!front.done.load(std::memory_order_acquire))
        throw std::logic_error("a chunk of CSV rows was never formatted");
    CsvWriter::WriteAll(device_, front.text);
    unwritten_.pop_front();
}

} // namespace core
