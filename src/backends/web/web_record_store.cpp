/*
 * Keeps the record's folder in the browser's IndexedDB through Emscripten's IDBFS: read into
 * memory once by Load, copied back after saves and when the page is hidden. The copying is
 * asynchronous, so control leaves through JavaScript and returns through the exported C functions
 * at the end, with one StoreState shared by all. Load must come first, as without a folder nothing
 * is written back.
 */
#include "backends/web/web_record_store.h"

#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <utility>

#include "platform/save_writer.h"

namespace liftload {

namespace {

// writing is set while a copy to the browser runs, again when another was asked for meanwhile;
// refused holds whether the last load or copy failed.
struct StoreState {
  std::string folder;
  std::function<void(bool)> loaded;
  std::uint64_t writesSeen = 0;
  bool writing = false;
  bool again = false;
  bool refused = false;
};

StoreState& State() {
  static StoreState state;
  return state;
}

void StartWriteBack() {
  StoreState& state = State();
  state.writing = true;
  // Cleared before the copy starts, so that a request arriving during it counts for the next one.
  state.again = false;
  // clang-format off
  EM_ASM({
    FS.syncfs(
        false, function(error) {
          if (error)
            console.error("liftload: the record could not be stored in the browser:", error);
          // Reported on failure too; otherwise writing would stay set and no later copy could
          // start.
          Module._liftload_record_written(error ? 0 : 1);
        });
  });
  // clang-format on
}

}  // namespace

// done usually runs after Load has returned, but within it when mounting fails, so the state is
// filled in before the script starts.
void WebRecordStore::Load(const std::string& folder, std::function<void(bool)> done) {
  StoreState& state = State();
  state.folder = folder;
  state.loaded = std::move(done);
  // clang-format off
  EM_ASM(
      {
        const folder = UTF8ToString($0);
        FS.mkdirTree(folder);
        try {
          if (typeof indexedDB == "undefined")
            throw new Error("no IndexedDB");
          FS.mount(IDBFS, {}, folder);
        } catch (error) {
          console.error("liftload: no storage in this browser; the record lives in memory:", error);
          Module._liftload_record_loaded(0);
          return;
        }
        FS.syncfs(
            true, function(error) {
              if (error)
                console.error("liftload: the stored record could not be read:", error);
              Module._liftload_record_loaded(error ? 0 : 1);
            });
        // A tab hidden or closed keeps what was saved up to then.
        addEventListener(
            "pagehide", function() { Module._liftload_record_write_back(); });
        document.addEventListener(
            "visibilitychange", function() {
              if (document.visibilityState == "hidden")
                Module._liftload_record_write_back();
            });
      },
      folder.c_str());
  // clang-format on
}

void WebRecordStore::WriteBackIfChanged() {
  StoreState& state = State();
  const std::uint64_t writes = SaveWriter::FinishedWrites();
  if (writes == state.writesSeen) {
    return;
  }
  state.writesSeen = writes;
  WriteBack();
}

// Copies never overlap: three requests during a running copy lead to one more after it.
void WebRecordStore::WriteBack() {
  StoreState& state = State();
  if (state.folder.empty()) {
    return;
  }
  if (state.writing) {
    state.again = true;
    return;
  }
  StartWriteBack();
}

bool WebRecordStore::refused() {
  return State().refused;
}

}  // namespace liftload

extern "C" {

EMSCRIPTEN_KEEPALIVE void liftload_record_loaded(int stored) {
  liftload::StoreState& state = liftload::State();
  state.refused = stored == 0;
  if (state.refused) {
    state.folder.clear();  // nothing to write back to: the record stays in memory
  }
  // Emptied before the call, so the callback runs once.
  if (auto done = std::exchange(state.loaded, nullptr)) {
    done(stored != 0);
  }
}

EMSCRIPTEN_KEEPALIVE void liftload_record_written(int stored) {
  liftload::StoreState& state = liftload::State();
  state.writing = false;
  const bool wasRefused = state.refused;
  state.refused = stored == 0;
  // The player hears of it as of any save that failed, and again once saving works.
  if (state.refused != wasRefused) {
    liftload::SaveWriter::ReportResult({state.folder, stored != 0});
  }
  if (state.again) {
    liftload::StartWriteBack();
  }
}

EMSCRIPTEN_KEEPALIVE void liftload_record_write_back() {
  liftload::WebRecordStore::WriteBack();
}

}  // extern "C"
