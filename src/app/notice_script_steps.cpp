/*
 * Lets scripts check which save notices have been shown, and lists them in the state dump. Both
 * the step and the dump section read the list SaveNotice keeps, so they agree at any given moment
 * and hold nothing of their own.
 */
#include "app/notice_script_steps.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "data/save_notice.h"

namespace liftload {

namespace {

void WriteNotices(JsonWriter& json) {
  json.BeginArray();
  for (const SaveNotice::Shown& notice : SaveNotice::ShownSoFar()) {
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("key");
    json.String(notice.key);
    json.Key("text");
    json.String(notice.text);
    json.Key("time");
    json.Number(notice.time);
    json.EndObject();
  }
  json.EndArray();
}

// Looks at the whole list so far, not just the latest notice, so it passes however long ago the
// notice appeared.
StepResult ExpectNoticeStep(ScriptRunner&, const ScriptStep& step) {
  if (step.args.size() != 1) {
    return StepResult::Fail("usage: expect-notice KEY");
  }
  const std::vector<SaveNotice::Shown>& shown = SaveNotice::ShownSoFar();
  if (std::none_of(shown.begin(), shown.end(),
                   [&](const SaveNotice::Shown& notice) { return notice.key == step.args[0]; })) {
    // On failure the keys that were shown are joined with commas, or "none" stands in for an empty
    // list.
    std::string keys;
    for (const SaveNotice::Shown& notice : shown) {
      keys += (keys.empty() ? "" : ", ") + notice.key;
    }
    return StepResult::Fail(fmt::format("no notice {} was shown (shown: {})", step.args[0],
                                        keys.empty() ? "none" : keys));
  }
  return StepResult::Continue();
}

}  // namespace

void NoticeScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("expect-notice", ExpectNoticeStep);
  runner.stateDump().AddSection("notices", WriteNotices);
}

}  // namespace liftload
