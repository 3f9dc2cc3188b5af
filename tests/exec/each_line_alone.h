// Test helper for the executor's one-pass block editors: the same text edited one line at a time,
// as the cycle edits it, to compare with.
#pragma once

#include <functional>
#include <string>

#include "exec/editor.h"

namespace varn_test {

// The lines of `text` (each ended by '\n') put one at a time into the pattern space of a fresh
// editor, as a line read with its newline, edited there by `edit`, and joined again with their
// newlines.
std::string edit_each_line_alone(const std::string& text,
                                 const std::function<void(varn::Editor&)>& edit);

}  // namespace varn_test
