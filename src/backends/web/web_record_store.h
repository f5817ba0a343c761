#pragma once

#include <functional>
#include <string>

namespace liftload {

// Keeps the game's data folder (the player record, the preferences, the analytics log) in the
// browser's IndexedDB: the folder is an IDBFS mount whose files are read in once before the
// game starts and written back whenever they changed. Files are written in memory first with
// the usual atomic recipe (a temporary file renamed over the old one); a write-back stores the
// folder's files in one IndexedDB transaction, so a tab closed at any moment keeps either the
// last record written back or the one before it, never a torn one.
class WebRecordStore {
 public:
  // Mounts the folder and reads it in; done(true) once its files are there, done(false) when
  // the browser refuses the storage (private mode, no quota): the folder then lives in memory
  // only.
  static void Load(const std::string& folder, std::function<void(bool stored)> done);
  // Writes the folder back when a save has finished since the last call (one write-back at a
  // time; one asked for while another runs follows it). Called once a frame.
  static void WriteBackIfChanged();
  // Writes the folder back now, whatever changed (the page is being hidden or closed).
  static void WriteBack();
  // Whether the last write-back was refused by the browser (none yet: false).
  static bool refused();
};

}  // namespace liftload
