// The line-at-a-time reference of tests/exec/each_line_alone.h.
#include "each_line_alone.h"

#include "exec/line_buffer.h"

namespace varn_test {

// Calls the edit once per line on one reused pattern space, so "a\nb\n" gives two calls, with "a"
// and then "b"; the newline is kept out of the bytes and put back after each result.
std::string edit_each_line_alone(const std::string& text,
                                 const std::function<void(varn::Editor&)>& edit) {
  std::string edited;
  varn::Editor editor{};
  varn::line_setup(editor.pattern_space, 4);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // Empties the space for the next line while keeping the editor's other state.
    editor.pattern_space.used = 0;
    editor.pattern_space.has_newline = true;
    varn::line_add_bytes(editor.pattern_space, text.data() + start, end - start);
    edit(editor);
    edited.append(reinterpret_cast<char*>(editor.pattern_space.bytes), editor.pattern_space.used);
    edited += '\n';
    start = end + 1;
  }
  varn::editor_release(editor);
  return edited;
}

}  // namespace varn_test
