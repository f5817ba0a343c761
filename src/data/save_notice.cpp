/*
 * Turns load outcomes and write results into short player notices, and flushes pending writes when
 * the app is paused or asked to quit. Attach hooks both into the engine, and Poll then compares
 * each result with the paths still failing, which are kept between frames.
 */
#include "data/save_notice.h"

#include <set>

#include "data/user_data.h"
#include "platform/engine.h"
#include "platform/save_writer.h"
#include "platform/system_services.h"
#include "services/localize.h"

namespace liftload {

namespace {

bool loadTold = false;
std::set<std::string> failingPaths;  // files whose last write failed

const char* LoadNoticeKey(UserData::LoadOutcome outcome) {
  switch (outcome) {
    case UserData::LoadOutcome::REPAIRED:
      return SaveNotice::RECORD_REPAIRED;
    case UserData::LoadOutcome::UNREADABLE:
      return SaveNotice::RECORD_UNREADABLE;
    case UserData::LoadOutcome::NOT_KEPT_ASIDE:
      return SaveNotice::RECORD_NOT_KEPT_ASIDE;
    case UserData::LoadOutcome::FINE:
      break;
  }
  return nullptr;
}

}  // namespace

void SaveNotice::Attach(Engine& engine) {
  engine.AddFrameHook(FrameHookStage::Animation, [](float) { Poll(); });
  engine.AddAppEventListener([](AppEvent event) {
    if (event == AppEvent::Paused || event == AppEvent::QuitRequested) {
      SaveWriter::Flush();
    }
  });
}

void SaveNotice::Poll() {
  if (!loadTold) {
    // Marked as told even when there is nothing to tell, so the record must be loaded before the
    // first Poll.
    loadTold = true;
    if (const char* key = LoadNoticeKey(UserData::LastLoadOutcome())) {
      Show(key);
    }
  }
  for (const SaveWriter::Result& result : SaveWriter::TakeResults()) {
    const bool wasFailing = !failingPaths.empty();
    if (result.ok) {
      failingPaths.erase(result.path);
    } else {
      failingPaths.insert(result.path);
    }
    const bool failing = !failingPaths.empty();
    // Only a change of the overall state is told. If A fails, B fails, A recovers and B recovers,
    // the player sees two notices: at A's failure and at B's recovery.
    if (failing != wasFailing) {
      Show(failing ? SAVE_FAILED : SAVE_WORKS_AGAIN);
    }
  }
}

void SaveNotice::Reset() {
  loadTold = false;
  failingPaths.clear();
}

void SaveNotice::Show(const char* key) {
  SystemServices::Get().ShowNotice(Localize::GetString(key).value_or(key));
}

}  // namespace liftload
