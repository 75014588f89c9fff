// One thread reads and cuts the input, `jobs` threads calculate the chunks, and
// the calling thread writes them in order. The chunks live in a ring of slots,
// which bounds the memory: the reader waits for a free slot, a calculating
// thread for a filled one, the writer for the next done one.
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
#include <vector>

namespace korvane::batch {
namespace {

// Each calculating thread formats into memory, in pieces of this size appended
// to its chunk's output.
constexpr std::size_t kOutputBuffer = std::size_t{1} << 16;

enum class SlotState { Free, Filled, Taken, Done };

struct Slot {
    SlotState state = SlotState::Free;
    std::string input;
    std::int64_t firstLine = 0;
    bool last = false;               // no chunk follows
    std::exception_ptr readFailure;  // the read after this chunk's bytes failed
    std::string output;
    ScheduleResult counts;
    std::optional<csv::Error> error;  // a malformed record, after the rows in `output`
    std::exception_ptr failure;       // anything else a calculating thread met
};

// What the threads share. The reader may still be waiting on its source when
// the run stops early (an error, a failed write); it then holds this on its own
// and leaves at its next look.
struct Shared {
    explicit Shared(std::size_t slots) : ring(slots) {}
    std::mutex mutex;
    std::condition_variable slotFreed;    // for the reader
    std::condition_variable chunkFilled;  // for the calculating threads
    std::condition_variable chunkDone;    // for the writer
    std::vector<Slot> ring;
    std::uint64_t filled = 0;  // chunks handed over by the reader
    std::uint64_t taken = 0;   // chunks taken by a calculating thread
    bool inputDone = false;    // the reader has handed over its last chunk
    bool stop = false;

    Slot& slot(std::uint64_t seq) { return ring[seq % ring.size()]; }
};

void readChunks(const std::shared_ptr<Shared>& shared, csv::ByteSource& source, std::string pending,
                std::int64_t line, bool ended) {
    for (;;) {
        std::exception_ptr readFailure;
        std::size_t cut = 0;
        for (;;) {
            if (ended) break;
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
        shared->slotFreed.wait(lock, [&] { return shared->stop || slot.state == SlotState::Free; });
        if (shared->stop) return;
        lock.unlock();
        // The chunk keeps the bytes read; what follows its end goes on in the
        // slot's old buffer.
        slot.input.swap(pending);
        pending.assign(slot.input, size);
        slot.input.resize(size);
        slot.firstLine = line;
        slot.last = last;
        slot.readFailure = readFailure;
        line += std::count(slot.input.begin(), slot.input.end(), '\n');
        lock.lock();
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
        Slot& slot = shared.slot(shared.taken++);
        slot.state = SlotState::Taken;
        lock.unlock();

        slot.output.clear();
        slot.counts = {};
        slot.error.reset();
        slot.failure = nullptr;
        try {
            csv::Reader in(slot.input, slot.firstLine);
            csv::StringSink sink(slot.output);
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
    explicit Threads(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    ~Threads() {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->stop = true;
        }
        m_shared->slotFreed.notify_all();
        m_shared->chunkFilled.notify_all();
        for (std::thread& t : calculating) t.join();
        if (reader.joinable()) {
            if (readerDone())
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
};

}  // namespace

ScheduleResult runRowsInParallel(
    const ScheduleLayout& layout, csv::Reader& in, csv::ByteSource& source, csv::Writer& out,
    const ScheduleOptions& options, unsigned jobs,
    const std::function<void(std::uint64_t rows, std::uint64_t bytes)>& progress) {
    jobs = std::max(jobs, 1u);
    auto shared = std::make_shared<Shared>(2 * std::size_t{jobs});
    Threads threads(shared);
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
        if (slot.error) throw *slot.error;
        if (slot.failure) std::rethrow_exception(slot.failure);
        if (slot.readFailure) std::rethrow_exception(slot.readFailure);
        if (slot.last) return result;
        {
            std::lock_guard lock(shared->mutex);
            slot.state = SlotState::Free;
        }
        shared->slotFreed.notify_one();
    }
}

}  // namespace korvane::batch
