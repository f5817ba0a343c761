/*
 * Builds the message for a path that did not lead to exactly one UI element. If the path fits
 * several, it lists them; if it fits none, it searches the scene's elements for names resembling
 * the path's last part. Lists are cut short so the message stays readable.
 */
#include "app/script_path_hints.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/game_object.h"

namespace liftload {

namespace {

// Bounds both kinds of list; ListPaths gives the remainder as a number.
constexpr std::size_t MAX_LISTED = 8;

// Edits (insert, delete, replace) that turn one text into the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Keeps a single row of the distance table: row[j] is the distance between the part of a read so
  // far and the first j characters of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      // The three choices are delete, insert, and replace or keep. row[j] is overwritten here, so
      // its old value was saved in above to serve as the next column's diagonal. For "ab" and "ac"
      // the row goes from 0 1 2 to 1 0 1 to 2 1 1, a distance of 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A name the script may have meant: it holds the wanted name, or is a typo or two away.
bool LooksLike(std::string_view name, std::string_view wanted) {
  std::string lowerName = AsciiText::Lower(name);
  std::string lowerWanted = AsciiText::Lower(wanted);
  // Case is ignored. The edits allowed grow with the wanted name: 1 up to seven characters, 2 from
  // eight, 3 from twelve. So "buton" finds "Button", one edit away.
  return lowerName.find(lowerWanted) != std::string::npos ||
         EditDistance(lowerName, lowerWanted) <= std::max<std::size_t>(1, lowerWanted.size() / 4);
}

// A path ending in a slash gives an empty name, which every element name contains.
std::string LastName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ListPaths(const std::vector<GameObject*>& elements) {
  std::string list;
  for (std::size_t i = 0; i < elements.size() && i < MAX_LISTED; ++i) {
    list += (i > 0 ? ", " : "") + elements[i]->Path();
  }
  // Eleven elements give eight paths followed by " and 3 more".
  if (elements.size() > MAX_LISTED) {
    list += fmt::format(" and {} more", elements.size() - MAX_LISTED);
  }
  return list;
}

}  // namespace

std::string ScriptPathHints::Explain(const Scene& scene, const std::string& path,
                                     const UIQuery::Match& match) {
  // Called for an unresolved path, so any matches here mean it was ambiguous. The count of visible
  // ones tells whether visibility could have settled it.
  if (!match.matches.empty()) {
    return fmt::format("\"{}\" names {} UI elements, {} of them shown: {}; give more of the path",
                       path, match.matches.size(),
                       std::count_if(match.matches.begin(), match.matches.end(),
                                     [](const GameObject* e) { return UIQuery::IsVisible(*e); }),
                       ListPaths(match.matches));
  }
  std::vector<GameObject*> similar;
  std::string wanted = LastName(path);
  for (GameObject* element : UIQuery::Elements(scene)) {
    if (LooksLike(element->name(), wanted)) {
      similar.push_back(element);
    }
  }
  std::string error = fmt::format("no UI element \"{}\"", path);
  if (!similar.empty()) {
    error += "; similar: " + ListPaths(similar);
  }
  return error;
}

}  // namespace liftload
