// The ordered parallel run of a table of cases.
//
// The calling thread reads the input in chunks of raw cases into a ring of
// slots. Workers take the chunks in input order, turn each raw case into its
// inputs, analyse it and format its result into the chunk's text. The writer
// takes the finished chunks in input order, writes them and frees their
// slots. The reader waits while the ring is full, so no more than the ring
// is ever held, however long the table. A bad case stops the run when the
// writer reaches its chunk, so that the first bad case in input order is the
// one reported, whichever worker met a bad case first.
#include "lug_batch.h"

#include "lug_check_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvex_cli {

namespace {

using Clock = std::chrono::steady_clock;

// Cases in one chunk: enough to make the hand-over between threads cheap,
// few enough to keep every worker busy to the end of a short table.
constexpr std::size_t kChunkCases = 128;

// A bar on stderr, drawn only once the run has taken more than a moment;
// with no total known, a count.
class Progress {
 public:
  Progress(bool enabled, std::uint64_t total)
      : enabled_(enabled), total_(total), start_(Clock::now()) {}

  void Update(std::uint64_t done) {
    if (!enabled_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::milliseconds(500)) return;
    if (drawn_ && now - last_ < std::chrono::milliseconds(100) && done < total_) return;
    last_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line;
    if (total_ == 0) {
      line = fmt::format("\rchecking the table: {} cases  {:.1f} s", done, seconds);
    } else {
      constexpr int kWidth = 30;
      const double fraction = static_cast<double>(done) / static_cast<double>(total_);
      const int filled = static_cast<int>(fraction * kWidth);
      line = fmt::format("\r[{:#<{}}{:<{}}] {:3.0f}%  {}/{} cases  {:.1f} s", "", filled,
                         "", kWidth - filled, fraction * 100, done, total_, seconds);
      if (done > 0 && done < total_) {
        const double left =
            seconds / static_cast<double>(done) * static_cast<double>(total_ - done);
        line += fmt::format(", {:.0f} s to go ", left);
      }
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }

  // Takes the bar off the terminal.
  void Finish() {
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
  }

 private:
  bool enabled_;
  std::uint64_t total_;
  Clock::time_point start_;
  Clock::time_point last_{};
  bool drawn_ = false;
};

// A chunk of cases with what became of them.
struct Slot {
  Chunk chunk;
  std::string text;            // the formatted results
  std::exception_ptr error;    // the first bad case, or a failed read
  bool read_failed = false;    // error holds the failed read: nothing to do
  bool ready = false;
};

// What a worker does with one chunk: check only, or analyse and format.
struct Work {
  const CaseSource& source;
  const BatchOptions* format;  // null: check only

  void operator()(Slot& slot) const {
    if (slot.read_failed) return;
    slot.text.clear();
    slot.error = nullptr;
    Case c;
    try {
      for (std::size_t i = 0; i < slot.chunk.count; ++i) {
        source.Get(slot.chunk, i, c);
        if (format) {
          const tarvex_lug_check_result r = CaseResult(c.inputs, format->raw);
          AppendCase(slot.text, format->format, format->batch, c, r, format->raw,
                     format->source);
          if (format->strict_failed && FailsStrict(r)) *format->strict_failed = true;
        }
      }
    } catch (...) {
      slot.error = std::current_exception();
    }
  }
};

void Write(std::FILE* out, const std::string& text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
    throw IoFailure(fmt::format("cannot write the output: {}", std::strerror(errno)));
  }
}

// Hands each finished chunk, in input order, to `sink`; returns the number of
// cases. With one job everything happens on the calling thread.
template <typename Sink>
std::uint64_t Pipeline(CaseSource& source, const Work& work, unsigned jobs, Sink&& sink) {
  std::uint64_t cases = 0;
  if (jobs <= 1) {
    Slot slot;
    while (source.Read(slot.chunk, kChunkCases)) {
      work(slot);
      if (slot.error) std::rethrow_exception(slot.error);
      cases += slot.chunk.count;
      sink(slot, cases);
    }
    return cases;
  }

  std::vector<Slot> ring(std::size_t{4} * jobs);
  std::mutex mutex;
  std::condition_variable work_cv;    // a chunk to take, or the end
  std::condition_variable done_cv;    // the next chunk to write is ready, or the end
  std::condition_variable space_cv;   // a slot has been freed
  std::uint64_t produced = 0;         // chunks read into the ring
  std::uint64_t taken = 0;            // chunks taken by workers
  std::uint64_t written = 0;          // chunks handed to the sink
  bool input_done = false;
  bool stop = false;                  // the writer met an error, or the end
  std::exception_ptr error;
  auto at = [&](std::uint64_t i) -> Slot& { return ring[i % ring.size()]; };

  auto worker = [&] {
    for (;;) {
      std::uint64_t mine = 0;
      {
        std::unique_lock lock(mutex);
        work_cv.wait(lock, [&] { return taken < produced || input_done || stop; });
        if (stop || taken == produced) return;
        mine = taken++;
      }
      // The slot is this worker's alone until it is marked ready: the reader
      // refills no slot before the writer is done with it.
      work(at(mine));
      std::lock_guard lock(mutex);
      at(mine).ready = true;
      done_cv.notify_one();
    }
  };

  auto writer = [&] {
    for (;;) {
      std::uint64_t first = 0;
      std::uint64_t end = 0;
      {
        std::unique_lock lock(mutex);
        done_cv.wait(lock, [&] {
          return (written < produced && at(written).ready) ||
                 (input_done && written == produced);
        });
        if (written == produced) break;  // the end
        first = written;
        end = first;
        while (end < produced && at(end).ready) ++end;
      }
      try {
        for (std::uint64_t i = first; i < end; ++i) {
          Slot& slot = at(i);
          if (slot.error) std::rethrow_exception(slot.error);
          cases += slot.chunk.count;
          sink(slot, cases);
        }
      } catch (...) {
        std::lock_guard lock(mutex);
        error = std::current_exception();
        break;
      }
      std::lock_guard lock(mutex);
      for (std::uint64_t i = first; i < end; ++i) at(i).ready = false;
      written = end;
      space_cv.notify_one();
    }
    std::lock_guard lock(mutex);
    stop = true;
    work_cv.notify_all();
    space_cv.notify_all();
  };

  std::thread writer_thread(writer);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < jobs; ++i) workers.emplace_back(worker);

  // The reader. A failed read becomes a chunk of its own, in its place, so
  // that it is reported after the cases before it.
  for (;;) {
    {
      std::unique_lock lock(mutex);
      space_cv.wait(lock, [&] { return produced - written < ring.size() || stop; });
      if (stop) break;
    }
    Slot& slot = at(produced);
    bool more = false;
    slot.read_failed = false;
    try {
      more = source.Read(slot.chunk, kChunkCases);
    } catch (...) {
      slot.chunk.Clear();
      slot.text.clear();
      slot.error = std::current_exception();
      slot.read_failed = true;
      more = true;  // the failed read goes through the ring like a chunk
    }
    std::lock_guard lock(mutex);
    if (more) {
      slot.ready = false;
      ++produced;
    }
    if (!more || slot.read_failed) {
      input_done = true;
      work_cv.notify_all();
      done_cv.notify_one();
      break;
    }
    work_cv.notify_one();
  }

  for (std::thread& t : workers) t.join();
  writer_thread.join();
  if (error) std::rethrow_exception(error);
  return cases;
}

}  // namespace

std::uint64_t CheckCases(CaseSource& source, unsigned jobs, bool progress_bar) {
  Progress progress(progress_bar, 0);
  const Work work{source, nullptr};
  std::uint64_t cases = 0;
  try {
    cases = Pipeline(source, work, jobs,
                     [&](const Slot&, std::uint64_t done) { progress.Update(done); });
  } catch (...) {
    progress.Finish();
    throw;
  }
  progress.Finish();
  return cases;
}

void RunCases(CaseSource& source, const BatchOptions& options, std::FILE* out) {
  Progress progress(options.progress, options.total);
  const Work work{source, &options};
  try {
    Pipeline(source, work, options.jobs, [&](const Slot& slot, std::uint64_t cases) {
      Write(out, slot.text);
      progress.Update(cases);
    });
  } catch (...) {
    progress.Finish();
    throw;
  }
  progress.Finish();
}

}  // namespace tarvex_cli
