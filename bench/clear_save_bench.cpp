// What a stage clear's saves cost the main thread: the record (the clear and its coin, one
// save) and a preference, with the writer thread on (as the game runs) and with every write
// done at once on the calling thread (as before the writer). Files go to a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/user_data.h"
#include "platform/prefs.h"
#include "platform/save_writer.h"
#include "platform/storage.h"

namespace liftload {
namespace {

class DataDir {
 public:
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "liftload-bench-XXXXXX");
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
    Storage::Configure(path_, "");
    Prefs::Open(path_ + "/preferences.txt");
    UserData::Reset();
    UserData::GetInstance();
  }
  ~DataDir() {
    SaveWriter::Stop();
    Prefs::Close();
    UserData::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

void ClearSaves(int i) {
  UserData& record = UserData::GetInstance();
  record.clears[static_cast<std::size_t>(i % 300)] += 1;
  record.RaiseCoins(1);
  record.Save();
  Prefs::SetInt("stage", i % 300 + 1);
}

void BM_ClearSavesOnTheWriter(benchmark::State& state) {
  DataDir dir;
  SaveWriter::Start();
  int i = 0;
  for (auto _ : state) {
    ClearSaves(i++);
  }
  SaveWriter::Flush();
}
BENCHMARK(BM_ClearSavesOnTheWriter)->Unit(benchmark::kMicrosecond);

void BM_ClearSavesAtOnce(benchmark::State& state) {
  DataDir dir;
  int i = 0;
  for (auto _ : state) {
    ClearSaves(i++);
  }
}
BENCHMARK(BM_ClearSavesAtOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace liftload
