#include "platform/analytics_client.h"

#include <fmt/format.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <iostream>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/json_text.h"

namespace liftload {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Where threads need what a plain web host cannot give (the browser build), each event is
// appended on the game's thread as it is logged: a line at a time, a small slice of a frame.
#ifdef __EMSCRIPTEN__
constexpr bool WRITER_THREAD = false;
#else
constexpr bool WRITER_THREAD = true;
#endif

// The queue between the game thread and the writer thread.
class Writer {
 public:
  ~Writer() { Close(); }

  bool Open(const std::string& path) {
    Close();
    std::string why;
    FilePtr file = OpenForAppend(path, &why);
    if (!file) {
      // Switched off for the run: the events waiting and those to come are dropped.
      std::cerr << "liftload: the analytics file " << path << " " << why
                << "; analytics is off for this run\n";
      std::lock_guard lock(mutex_);
      off_ = true;
      lines_.clear();
      return false;
    }
    std::lock_guard lock(mutex_);
    off_ = false;
    path_ = path;
    file_ = std::move(file);
    size_ = FileSize(file_.get());
    stopping_ = false;
    if (WRITER_THREAD) {
      thread_ = std::thread([this] { Run(); });
    }
    return true;
  }

  void Close() {
    if (!WRITER_THREAD) {
      std::lock_guard lock(mutex_);
      file_.reset();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      off_ = false;  // events wait for the next Open again
      if (!thread_.joinable()) {
        return;
      }
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    std::lock_guard lock(mutex_);
    file_.reset();
  }

  // Waits only for lines queued before the call. With queued_ at 5 and done_ at 3, it returns once
  // done_ reaches 5, even if more lines arrive meanwhile. Returns at once when no writer thread
  // runs.
  void Flush() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
      return;
    }
    const uint64_t target = queued_;
    written_.wait(lock, [&] { return done_ >= target; });
  }

  bool IsOpen() {
    std::lock_guard lock(mutex_);
    return WRITER_THREAD ? thread_.joinable() : file_ != nullptr;
  }

  void Push(std::string line) {
    if (!WRITER_THREAD) {
      std::lock_guard lock(mutex_);
      Append({std::move(line)}, maxFileBytes_, reserveBytes_);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (off_) {
        return;
      }
      lines_.push_back(std::move(line));
      ++queued_;
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !lines_.empty(); });
      std::deque<std::string> batch;
      // Taking the whole queue and copying the limits lets Append run unlocked; new limits apply
      // from the next batch.
      batch.swap(lines_);
      const bool stop = stopping_;
      const uint64_t maxFileBytes = maxFileBytes_;
      const uint64_t reserveBytes = reserveBytes_;
      lock.unlock();
      Append(batch, maxFileBytes, reserveBytes);
      lock.lock();
      // Dropped lines count as done too, otherwise Flush would wait forever for them.
      done_ += batch.size();
      written_.notify_all();
      // Lines pushed while the last batch was being appended get another pass before the thread
      // ends.
      if (stop && lines_.empty()) {
        return;
      }
    }
  }

  // Only a regular file: a FIFO in its place would block the writer, a device take any amount.
  static FilePtr OpenForAppend(const std::string& path, std::string* why) {
    const int fd = PosixFileSystem::OpenRegularForAppend(path, why);
    if (fd == FileSystem::INVALID_HANDLE) {
      return nullptr;
    }
    FilePtr file(::fdopen(fd, "ab"));
    if (!file) {
      ::close(fd);
      *why = "cannot be opened";
    }
    return file;
  }

  static uint64_t FileSize(std::FILE* file) {
    struct stat info;
    return ::fstat(::fileno(file), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
  }

  // The disk space left to an ordinary process where the file lives.
  uint64_t FreeBytes() const {
    struct statvfs info;
    if (::fstatvfs(::fileno(file_.get()), &info) != 0) {
      return UINT64_MAX;  // nothing known: carry on
    }
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  }

  // Writer thread. The player record needs the disk more than analytics does: nothing is
  // appended while the disk is nearly full, and a file over its limit becomes path + ".1"
  // (replacing the older one), so the log never takes more than twice the limit.
  void Append(const std::deque<std::string>& batch, uint64_t maxFileBytes, uint64_t reserveBytes) {
    for (const std::string& line : batch) {
      // With a limit of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte one
      // rotates first. An empty file is never rotated, so a line longer than the limit does not
      // push out the older file.
      if (size_ > 0 && size_ + line.size() > maxFileBytes) {
        Rotate();
      }
      if (!file_ || FreeBytes() < reserveBytes + line.size()) {
        continue;  // dropped, as a file that cannot be opened drops its events
      }
      size_ += std::fwrite(line.data(), 1, line.size(), file_.get());
    }
    if (file_) {
      std::fflush(file_.get());
    }
  }

  void Rotate() {
    file_.reset();
    std::rename(path_.c_str(), (path_ + AnalyticsClient::OLDER_SUFFIX).c_str());
    std::string why;
    file_ = OpenForAppend(path_, &why);
    size_ = 0;
  }

 public:
  void SetLimits(uint64_t maxFileBytes, uint64_t reserveBytes) {
    std::lock_guard lock(mutex_);
    maxFileBytes_ = maxFileBytes;
    reserveBytes_ = reserveBytes;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::deque<std::string> lines_;
  uint64_t queued_ = 0;
  uint64_t done_ = 0;
  bool stopping_ = false;
  bool off_ = false;  // the file could not be opened: events are dropped
  FilePtr file_;
  std::string path_;
  uint64_t size_ = 0;  // of file_, as the writer thread keeps it
  uint64_t maxFileBytes_ = AnalyticsClient::MAX_FILE_BYTES;
  uint64_t reserveBytes_ = AnalyticsClient::RESERVE_BYTES;
  // Being joinable is what marks the writer as open.
  std::thread thread_;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

void AppendValue(std::string& json, const AnalyticsClient::Value& value) {
  if (const bool* flag = std::get_if<bool>(&value)) {
    json += *flag ? "true" : "false";
  } else if (const int64_t* number = std::get_if<int64_t>(&value)) {
    // Numbers and booleans go in unquoted. A new alternative in Value needs its own branch,
    // because the last one assumes a string and std::get would throw.
    json += std::to_string(*number);
  } else {
    json += AnalyticsClient::Quote(std::get<std::string>(value));
  }
}

}  // namespace

bool AnalyticsClient::Open(const std::string& path) {
  return TheWriter().Open(path);
}

void AnalyticsClient::Close() {
  TheWriter().Close();
}

void AnalyticsClient::SetLimits(uint64_t maxFileBytes, uint64_t reserveBytes) {
  TheWriter().SetLimits(maxFileBytes, reserveBytes);
}

void AnalyticsClient::Flush() {
  TheWriter().Flush();
}

bool AnalyticsClient::IsOpen() {
  return TheWriter().IsOpen();
}

void AnalyticsClient::LogEvent(const std::string& name) {
  TheWriter().Push(ToJsonLine(Clock::Now(), name, nullptr) + "\n");
}

void AnalyticsClient::LogEvent(const std::string& name, const Parameters& parameters) {
  TheWriter().Push(ToJsonLine(Clock::Now(), name, &parameters) + "\n");
}

std::string AnalyticsClient::ToJsonLine(const DateTime& time, const std::string& name,
                                        const Parameters* parameters) {
  std::string json = "{\"time\":" + Quote(FormatTime(time)) + ",\"name\":" + Quote(name);
  // A null pointer leaves "params" out, while an empty list still writes an empty object.
  if (parameters != nullptr) {
    json += ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : *parameters) {
      json += first ? "" : ",";
      first = false;
      json += Quote(key) + ":";
      AppendValue(json, value);
    }
    json += "}";
  }
  json += "}";
  return json;
}

std::string AnalyticsClient::FormatTime(const DateTime& time) {
  const int offset = time.Kind() == DateTimeKind::LOCAL ? time.OffsetMinutes() : 0;
  // The sign is printed separately, so hours and minutes come from the magnitude: -210 gives
  // "-03:30".
  const int offsetMagnitude = std::abs(offset);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", time.Year(),
                     time.Month(), time.Day(), time.Hour(), time.Minute(), time.Second(),
                     time.FractionTicks() / (DateTime::TICKS_PER_SECOND / 1000),
                     offset < 0 ? '-' : '+', offsetMagnitude / 60, offsetMagnitude % 60);
}

std::string AnalyticsClient::Quote(const std::string& text) {
  return JsonText::Quote(text);
}

}  // namespace liftload
