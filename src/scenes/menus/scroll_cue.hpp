#pragma once
// The cue at the foot of a scrolling list that more rows lie below: a dark strip with a short
// word, shown by the list while its content runs past the view.

#include "engine/core/object.hpp"
#include "engine/ui/scroll_list.hpp"

namespace vandrel::scenes {

// `view` is the list's own object; the cue is its last child, drawn over the rows.
void addScrollCue(engine::Object& view, engine::ui::ScrollList& list);

}  // namespace vandrel::scenes
