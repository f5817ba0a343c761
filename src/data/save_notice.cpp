/*
 * Turns the outcome of the last record load and the finished results of the save writer into
 * notices for the player. A per-frame hook calls Poll, which tells the load outcome on its first
 * run and then goes through the writer's results one at a time. The set of failing paths carries
 * the state from one result to the next, so news depends on whether that set is empty, not on a
 * single file. Reset puts this state back to its start.
 */
#include "data/save_notice.h"

#include <set>

#include "data/user_data.h"
#include "platform/engine.h"
#include "platform/placeholder.h"
#include "platform/prefs.h"
#include "platform/save_writer.h"
#include "platform/system_services.h"
#include "services/localize.h"

namespace liftload {

namespace {

bool loadTold = false;
std::set<std::string> failingPaths;  // files whose last write failed
float failureToldAt = 0.0f;
std::vector<SaveNotice::Shown> shown;

const char* LoadNoticeKey(UserData::LoadOutcome outcome) {
  switch (outcome) {
    case UserData::LoadOutcome::REPAIRED:
      return SaveNotice::RECORD_REPAIRED;
    case UserData::LoadOutcome::SET_ASIDE:
      return SaveNotice::RECORD_SET_ASIDE;
    case UserData::LoadOutcome::UNREADABLE:
      return SaveNotice::RECORD_UNREADABLE;
    case UserData::LoadOutcome::NOT_KEPT_ASIDE:
      return SaveNotice::RECORD_NOT_KEPT_ASIDE;
    case UserData::LoadOutcome::FINE:
      break;
  }
  return nullptr;
}

// The copy's name as the player finds it beside the record, without the folders.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SaveNotice::Attach(Engine& engine) {
  engine.AddFrameHook(FrameHookStage::Animation, [&engine](float) { Poll(engine.time()); });
  engine.AddAppEventListener([](AppEvent event) {
    if (event == AppEvent::Paused || event == AppEvent::QuitRequested) {
      SaveWriter::Flush();
    }
  });
}

void SaveNotice::Poll(float now) {
  if (!loadTold) {
    loadTold = true;
    TellLoad(now);
  }
  for (const SaveWriter::Result& result : SaveWriter::TakeResults()) {
    const bool wasFailing = !failingPaths.empty();
    if (result.ok) {
      failingPaths.erase(result.path);
    } else {
      failingPaths.insert(result.path);
    }
    const bool failing = !failingPaths.empty();
    // With a failure told at 10 s, another failing path at 69 s stays quiet and a result at 70 s
    // that leaves a path failing is told. Time is checked only when a result arrives, and the
    // all-clear waits until the last failing path has been written.
    if (failing && (!wasFailing || now - failureToldAt >= FAILURE_REPEAT_SECONDS)) {
      failureToldAt = now;
      Show(SAVE_FAILED, "", now);
    } else if (!failing && wasFailing) {
      Show(SAVE_WORKS_AGAIN, "", now);
    }
  }
}

void SaveNotice::TellLoad(float now) {
  if (const char* key = LoadNoticeKey(UserData::LastLoadOutcome())) {
    Show(key, FileNameOf(UserData::LastAsidePath()), now);
  }
  if (Prefs::LastOpenFault() != Prefs::OpenFault::NONE) {
    Show(PREFS_UNREADABLE, "", now);
  }
}

void SaveNotice::Reset() {
  loadTold = false;
  failingPaths.clear();
  failureToldAt = 0.0f;
  shown.clear();
}

const std::vector<SaveNotice::Shown>& SaveNotice::ShownSoFar() {
  return shown;
}

void SaveNotice::Show(const char* key, const std::string& value, float now) {
  // A key that has no text is shown as the key itself.
  const std::string text = Placeholder::Replace(Localize::GetString(key).value_or(key), value);
  shown.push_back({key, text, now});
  SystemServices::Get().ShowNotice(text);
}

}  // namespace liftload
