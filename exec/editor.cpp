// Setting up and releasing the editor record (exec/editor.h). Tests: tests/exec/.
#include "exec/editor.h"

#include <initializer_list>

#include "support/checked_memory.h"

namespace varn {

namespace {

// Starting capacity of the pattern and hold spaces, which grow by doubling.
constexpr std::size_t SPACE_CAPACITY = 50;

}  // namespace

void editor_setup(Editor& editor) {
  editor = Editor{};
  line_setup(editor.pattern_space, SPACE_CAPACITY);
  line_setup(editor.hold_space, SPACE_CAPACITY);
  line_setup(editor.read_buffer, READ_BLOCK_SIZE);
  editor.quit_status = -1;
  editor.output = stdout;
}

void editor_release(Editor& editor) {
  for (LineBuffer* line :
       {&editor.pattern_space, &editor.hold_space, &editor.read_buffer, &editor.subst_output,
        &editor.y_output, &editor.listing, &editor.command_output}) {
    line_release(*line);
  }
  queue_release(editor.queue);
  in_place_abandon(editor.in_place);
  if (editor.trace_text != nullptr) buffer_free(editor.trace_text);
  editor.trace_text = nullptr;
  free_checked(editor.ranges);
  editor.ranges = nullptr;
  editor.range_count = 0;
}

}  // namespace varn
