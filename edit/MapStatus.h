#pragma once
// The editor's status bar: the editors' own, pane 0 the status text and pane 1 the coordinates of a hex.
#include "xmfc/EditorStatusBar.h"

namespace edit {
using MapStatus = EditorStatusBar;
} // namespace edit
