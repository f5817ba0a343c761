/*
 * Runs file writes on one background thread fed by a queue, or on the caller's thread when none is
 * running. The shared state sits in one WriterState under one mutex, which is released while a
 * file is rendered and written, so other threads can queue jobs or take results meanwhile. Submit
 * wakes the writer, which takes the front job, writes it, records the result and wakes Flush once
 * the queue is empty.
 */
#include "platform/save_writer.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/storage.h"

namespace liftload {

namespace {

struct Job {
  std::string path;
  SaveWriter::Render render;
  std::string failureLine;
};

struct WriterState {
  std::mutex mutex;
  std::condition_variable work;
  std::condition_variable idle;
  std::deque<Job> queue;
  std::vector<SaveWriter::Result> results;
  std::thread thread;
  // Set from taking a job until its result is stored, since an empty queue alone does not mean the
  // last write is done.
  bool busy = false;
  bool stopping = false;
  bool exitHookSet = false;
  std::uint64_t finished = 0;
};

WriterState& State() {
  // Made before Start sets its exit hook, so it is torn down only after that hook has run.
  static WriterState state;
  return state;
}

void AddResult(WriterState& state, SaveWriter::Result result) {
  state.results.push_back(std::move(result));
  if (state.results.size() > SaveWriter::RESULTS_KEPT) {
    state.results.erase(state.results.begin());
  }
}

bool Write(const Job& job) {
  bool ok = Storage::WriteAtomic(job.path, job.render());
  if (!ok) {
    std::cerr << job.failureLine << "\n";
  }
  return ok;
}

void RunWriter() {
  WriterState& state = State();
  std::unique_lock lock(state.mutex);
  while (true) {
    state.work.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
    // Tests the queue, not the stop flag, so that jobs still queued at Stop are all written before
    // the thread ends.
    if (state.queue.empty()) {
      return;  // stopping, and nothing left to write
    }
    Job job = std::move(state.queue.front());
    state.queue.pop_front();
    state.busy = true;
    lock.unlock();
    bool ok = Write(job);
    lock.lock();
    state.busy = false;
    AddResult(state, {job.path, ok});
    ++state.finished;
    if (state.queue.empty()) {
      state.idle.notify_all();
    }
  }
}

}  // namespace

void SaveWriter::Start() {
  WriterState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.thread.joinable()) {
    return;
  }
  if (!state.exitHookSet) {
    // Touch the file layer first, so that it is torn down only after this hook has run.
    Storage::GetFileSystem();
    std::atexit([] { SaveWriter::Stop(); });
    state.exitHookSet = true;
  }
  state.stopping = false;
  state.thread = std::thread(RunWriter);
}

void SaveWriter::Stop() {
  WriterState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (!state.thread.joinable()) {
      return;
    }
    state.stopping = true;
  }
  state.work.notify_all();
  // Joined with the mutex released, because the writer needs it to take the remaining jobs and
  // store their results.
  state.thread.join();
  std::lock_guard lock(state.mutex);
  state.stopping = false;
}

bool SaveWriter::IsRunning() {
  WriterState& state = State();
  std::lock_guard lock(state.mutex);
  return state.thread.joinable();
}

bool SaveWriter::Submit(const std::string& path, Render render, const std::string& failureLine,
                        When when) {
  WriterState& state = State();
  std::unique_lock lock(state.mutex);
  Job job{path, std::move(render), failureLine};
  if (!state.thread.joinable() || when == When::NOW) {
    // This write goes past the queue, so an older snapshot of the path still waiting there would
    // land on top of it unless the caller flushed first.
    lock.unlock();
    bool ok = Write(job);
    lock.lock();
    AddResult(state, {path, ok});
    ++state.finished;
    return ok;
  }
  // The new snapshot goes to the back: with A and B queued, another A leaves B, A. A job already
  // being written has left the queue and still finishes first.
  std::erase_if(state.queue, [&](const Job& queued) { return queued.path == path; });
  state.queue.push_back(std::move(job));
  lock.unlock();
  state.work.notify_one();
  return true;
}

void SaveWriter::Flush() {
  WriterState& state = State();
  std::unique_lock lock(state.mutex);
  state.idle.wait(lock, [&] { return state.queue.empty() && !state.busy; });
}

std::vector<SaveWriter::Result> SaveWriter::TakeResults() {
  WriterState& state = State();
  std::lock_guard lock(state.mutex);
  std::vector<Result> results;
  results.swap(state.results);
  return results;
}

void SaveWriter::ReportResult(const Result& result) {
  WriterState& state = State();
  std::lock_guard lock(state.mutex);
  AddResult(state, result);
}

std::uint64_t SaveWriter::FinishedWrites() {
  WriterState& state = State();
  std::lock_guard lock(state.mutex);
  return state.finished;
}

}  // namespace liftload
