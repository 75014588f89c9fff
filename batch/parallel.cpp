// One thread reads and cuts the input, `jobs` threads calculate the chunks, and
// the calling thread writes them in order. The chunks live in a ring of slots:
// the reader waits for a free slot, a calculating thread for a filled one, the
// writer for the next done one. The bytes that the slots hold are counted, and
// bounded: the reader waits before it hands on a chunk that would take them
// beyond the bound, and a calculating thread before it adds output, unless its
// chunk is the next to be written, which always goes on.
#include "parallel.h"

#include <algorithm>
#include <cfenv>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace korvane::batch {
namespace {

// Each calculating thread formats into memory, in pieces of this size appended
// to its chunk's output.
constexpr std::size_t kOutputBuffer = std::size_t{1} << 16;

// What the reader holds of its own at most: the record that is too long and the
// read after it.
constexpr std::size_t kReaderBytes = csv::Reader::kMaxRecordBytes + 2 * kParallelChunkBytes;

// The bytes the slots may hold, input and output: what is left of the bound on
// everything in flight once the reader's bytes and each thread's buffer are
// counted, and never less than one chunk of the longest record with its output.
std::size_t slotBudget(unsigned jobs) {
    const std::size_t fixed = kReaderBytes + std::size_t{jobs} * kOutputBuffer;
    return std::max(kMaxBytesInFlight > fixed ? kMaxBytesInFlight - fixed : 0, 4 * kReaderBytes);
}

enum class SlotState { Free, Filled, Taken, Done };

struct Slot {
    SlotState state = SlotState::Free;
    std::string input;
    std::int64_t firstLine = 0;
    bool last = false;               // no chunk follows
    bool paused = false;             // the input paused after this chunk: write it out at once
    std::exception_ptr readFailure;  // the read after this chunk's bytes failed
    std::string output;
    ScheduleResult counts;
    std::optional<csv::Error> error;  // a malformed record, after the rows in `output`
    std::exception_ptr failure;       // anything else a calculating thread met

    std::size_t bytes() const { return input.capacity() + output.capacity(); }
};

// What the threads share. The reader may still be waiting on its source when
// the run stops early (an error, a failed write); it then holds this on its own
// and leaves at its next look.
struct Shared {
    Shared(std::size_t slots, std::size_t bytes) : ring(slots), budget(bytes) {}
    std::mutex mutex;
    std::condition_variable roomMade;     // a slot freed or bytes given back: for the reader and
                                          // the calculating threads that wait to add output
    std::condition_variable chunkFilled;  // for the calculating threads
    std::condition_variable chunkDone;    // for the writer
    std::vector<Slot> ring;
    std::uint64_t filled = 0;   // chunks handed over by the reader
    std::uint64_t taken = 0;    // chunks taken by a calculating thread
    std::uint64_t written = 0;  // chunks written, and so the one the writer waits for
    std::size_t held = 0;       // the bytes that the slots' buffers hold, whatever their state
    const std::size_t budget;   // which `held` stays within, but for the next chunk to write
    bool inputDone = false;     // the reader has handed over its last chunk
    bool stop = false;

    Slot& slot(std::uint64_t seq) { return ring[seq % ring.size()]; }
    bool full(std::size_t more) const { return held + more > budget; }
};

// A chunk's output, which waits for room before it grows unless the chunk is
// the next to be written: that one always goes on, so the writer never waits
// for a thread that waits for it.
class OutputSink : public csv::ByteSink {
  public:
    OutputSink(Shared& shared, std::uint64_t seq, std::string& output)
        : m_shared(shared), m_seq(seq), m_output(output) {}
    void write(const char* bytes, std::size_t size) override {
        const std::size_t before = m_output.capacity();
        std::unique_lock lock(m_shared.mutex);
        m_shared.roomMade.wait(lock, [&] {
            return m_shared.stop || m_seq == m_shared.written || !m_shared.full(size);
        });
        lock.unlock();
        m_output.append(bytes, size);
        lock.lock();
        m_shared.held += m_output.capacity() - before;
    }

  private:
    Shared& m_shared;
    std::uint64_t m_seq;
    std::string& m_output;
};

void readChunks(const std::shared_ptr<Shared>& shared, csv::ByteSource& source, std::string pending,
                std::int64_t line, bool ended) {
    // The header's reader may have emptied a pipe with the read that brought
    // the first bytes: their whole records are handed on before the next read,
    // which may wait.
    bool first = true;
    for (;;) {
        std::exception_ptr readFailure;
        std::size_t cut = 0;
        bool paused = false;
        for (;;) {
            if (ended) break;
            if (std::exchange(first, false)) {
                cut = csv::lastRecordEnd(pending);
                paused = cut > 0;
                if (paused) break;
            }
            if (pending.size() >= kParallelChunkBytes) {
                cut = csv::lastRecordEnd(pending);
                // A record that is still open after the longest one allowed is an
                // error, which its reader reports from the bytes so far.
                if (cut > 0 || pending.size() > csv::Reader::kMaxRecordBytes + kParallelChunkBytes)
                    break;
            }
            const std::size_t old = pending.size();
            pending.resize(old + kParallelChunkBytes);
            std::size_t n = 0;
            try {
                n = source.read(pending.data() + old, kParallelChunkBytes);
            } catch (...) {
                readFailure = std::current_exception();
            }
            pending.resize(old + n);
            if (readFailure) break;
            if (n == 0) ended = true;
            // A read that gives fewer bytes than asked has emptied a pipe or a
            // terminal whose writer is slow, and the next may wait on it: the
            // whole records so far are handed on at once, so that their rows,
            // or an error among them, come out while the writer waits.
            if (n > 0 && n < kParallelChunkBytes) {
                cut = csv::lastRecordEnd(pending);
                paused = cut > 0;
                if (paused) break;
            }
            std::lock_guard lock(shared->mutex);
            if (shared->stop) return;
        }

        // The rows read before a failed read are still calculated and written; so
        // is the last, unfinished record at the end of the input or of a record too
        // long.
        std::size_t size = pending.size();
        bool last = true;
        if (readFailure)
            size = csv::lastRecordEnd(pending);
        else if (!ended && cut > 0) {
            size = cut;
            last = false;
        }

        std::unique_lock lock(shared->mutex);
        Slot& slot = shared->slot(shared->filled);
        // The chunk takes the reader's buffer in place of the slot's own, unless
        // nothing is in flight to make room.
        shared->roomMade.wait(lock, [&] {
            return shared->stop ||
                   (slot.state == SlotState::Free &&
                    (shared->filled == shared->written ||
                     !shared->full(pending.capacity() - std::min(pending.capacity(),
                                                                 slot.input.capacity()))));
        });
        if (shared->stop) return;
        const std::size_t before = slot.bytes();
        lock.unlock();
        // The chunk keeps the bytes read; what follows its end goes on in the
        // slot's old buffer.
        slot.input.swap(pending);
        pending.assign(slot.input, size);
        slot.input.resize(size);
        slot.firstLine = line;
        slot.last = last;
        slot.paused = paused;
        slot.readFailure = readFailure;
        line += std::count(slot.input.begin(), slot.input.end(), '\n');
        lock.lock();
        shared->held = shared->held - before + slot.bytes();
        slot.state = SlotState::Filled;
        ++shared->filled;
        shared->inputDone = last;
        lock.unlock();
        if (last)
            shared->chunkFilled.notify_all();
        else
            shared->chunkFilled.notify_one();
        if (last) return;
    }
}

void calculateChunks(Shared& shared, const ScheduleLayout& layout, const ScheduleOptions& options) {
    // Every thread starts from the default floating-point state: round to
    // nearest, no traps.
    std::fesetenv(FE_DFL_ENV);
    RowRunner rows(layout, options);
    for (;;) {
        std::unique_lock lock(shared.mutex);
        shared.chunkFilled.wait(
            lock, [&] { return shared.stop || shared.taken < shared.filled || shared.inputDone; });
        if (shared.stop || shared.taken == shared.filled) return;
        const std::uint64_t seq = shared.taken++;
        Slot& slot = shared.slot(seq);
        slot.state = SlotState::Taken;
        lock.unlock();

        slot.output.clear();
        slot.counts = {};
        slot.error.reset();
        slot.failure = nullptr;
        try {
            csv::Reader in(slot.input, slot.firstLine);
            OutputSink sink(shared, seq, slot.output);
            csv::Writer out(sink, kOutputBuffer);
            try {
                rows.run(in, out, slot.counts);
            } catch (const csv::Error& e) {
                slot.error = e;
            }
            out.flush();
        } catch (...) {
            slot.failure = std::current_exception();
        }

        lock.lock();
        slot.state = SlotState::Done;
        lock.unlock();
        shared.chunkDone.notify_one();
    }
}

// Stops the threads however the writing ends. A reader still waiting on its
// source is left to finish on its own.
class Threads {
  public:
    // `sourceMayWait`: the reader may wait in a read without end, and is then left to finish on
    // its own; otherwise it is waited for, since its source goes when this call returns.
    Threads(std::shared_ptr<Shared> shared, bool sourceMayWait)
        : m_shared(std::move(shared)), m_sourceMayWait(sourceMayWait) {}
    ~Threads() {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->stop = true;
        }
        m_shared->roomMade.notify_all();
        m_shared->chunkFilled.notify_all();
        for (std::thread& t : calculating) t.join();
        if (reader.joinable()) {
            if (readerDone() || !m_sourceMayWait)
                reader.join();
            else
                reader.detach();
        }
    }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

    std::thread reader;
    std::vector<std::thread> calculating;

  private:
    bool readerDone() {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->inputDone;
    }
    std::shared_ptr<Shared> m_shared;
    bool m_sourceMayWait;
};

}  // namespace

ScheduleResult runRowsInParallel(
    const ScheduleLayout& layout, csv::Reader& in, csv::ByteSource& source, csv::Writer& out,
    const ScheduleOptions& options, unsigned jobs,
    const std::function<void(std::uint64_t rows, std::uint64_t bytes)>& progress) {
    jobs = std::max(jobs, 1u);
    auto shared = std::make_shared<Shared>(2 * std::size_t{jobs}, slotBudget(jobs));
    Threads threads(shared, source.mayWait());
    threads.reader = std::thread(readChunks, shared, std::ref(source), std::string(in.buffered()),
                                 in.nextLine(), in.sourceEnded());
    for (unsigned i = 0; i < jobs; ++i)
        threads.calculating.emplace_back(calculateChunks, std::ref(*shared), std::cref(layout),
                                         std::cref(options));

    ScheduleResult result;
    std::uint64_t bytes = in.bytesConsumed();
    for (std::uint64_t seq = 0;; ++seq) {
        Slot& slot = shared->slot(seq);
        {
            std::unique_lock lock(shared->mutex);
            shared->chunkDone.wait(lock, [&] { return slot.state == SlotState::Done; });
        }
        out.rows(slot.output);
        result.rows += slot.counts.rows;
        result.faulted += slot.counts.faulted;
        result.checkFailed += slot.counts.checkFailed;
        bytes += slot.input.size();
        if (progress) progress(result.rows, bytes);
        // A message of its own: the slot, with the text of its error, may be freed by the
        // reader's thread when that outlives this one, and a copy of the error would share the
        // text; the message, with its values, is copied whole.
        if (slot.error) throw csv::Error(slot.error->line(), Message(slot.error->message()));
        if (slot.failure) std::rethrow_exception(slot.failure);
        if (slot.readFailure) std::rethrow_exception(slot.readFailure);
        if (slot.last) return result;
        if (slot.paused) out.flush();
        {
            std::lock_guard lock(shared->mutex);
            slot.state = SlotState::Free;
            shared->written = seq + 1;
            // A free slot keeps its buffers for the next chunk while the bytes
            // held are well within the bound.
            if (shared->held > shared->budget / 2) {
                shared->held -= slot.bytes();
                std::string().swap(slot.input);
                std::string().swap(slot.output);
            }
        }
        shared->roomMade.notify_all();
    }
}

}  // namespace korvane::batch
