// The in-place editor: one file at a time, its new copy, the backup and the rename over the
// original, and the removal of an unfinished copy on every way out of the run. Tests:
// tests/exec/in_place_test.cpp, tests/e2e/cases_options.py, tests/driver/live_run_test.cpp.
#include "exec/in_place.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "exec/editor.h"
#include "exec/output.h"
#include "platform/file_replacement.h"
#include "support/checked_io.h"
#include "support/fatal_error.h"
#include "support/run_settings.h"

namespace varn {
namespace {

// The edit whose copy is not yet committed, null when none is. An exit handler takes no argument,
// so this one pointer is process-wide, as the path the signal handlers remove is in platform/;
// it points into the editor of the run, which a process exit does not unwind.
InPlaceEdit* unfinished_edit = nullptr;

void remove_copy(InPlaceEdit& edit) {
  if (edit.copy == nullptr) return;
  remove_file(edit.copy_name.c_str());
  edit.copy = nullptr;
}

// Removes an unfinished copy when the process exits before the copy replaced its file (a fatal
// error ends the run through std::exit). A finished run has none left.
void remove_unfinished_copy() {
  if (unfinished_edit != nullptr) remove_copy(*unfinished_edit);
  unfinished_edit = nullptr;
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void rename_failed(const std::string& from, const std::string& to) {
  const char* reason = std::strerror(errno);
  fatal_error(FK_RENAME_FAILED, from.c_str(), to.c_str(), reason);
}

}  // namespace

std::string backup_name(const char* path, const char* suffix) {
  std::string rule = suffix;
  if (rule.find('*') == std::string::npos) {
    std::size_t slash = rule.rfind('/');
    if (slash == std::string::npos) return std::string(path) + rule;
    rule.insert(slash + 1, "*");
  }
  std::string base = base_of(path);
  std::string name;
  for (char c : rule) {
    if (c == '*') {
      name += base;
    } else {
      name += c;
    }
  }
  if (name[0] == '/') return name;
  return directory_of(path) + name;
}

bool in_place_accepts(const char* name) {
  FileKind kind = std::strcmp(name, "-") == 0 ? FILE_OTHER : file_kind(name);
  if (kind == FILE_MISSING) {
    int error = errno;
    warning(WK_CANT_READ, name, std::strerror(error));
    return false;
  }
  if (kind == FILE_OTHER) {
    warning(WK_NOT_REGULAR_FILE, name);
    return false;
  }
  return true;
}

void in_place_begin(Editor& editor, const char* name, std::FILE* input) {
  InPlaceEdit& edit = editor.in_place;
  // Registered once, at the first file edited in place.
  static const bool exit_cleanup_registered = std::atexit(remove_unfinished_copy) == 0;
  (void)exit_cleanup_registered;
  edit.shown = name;
  if (!resolve_link(name, edit.target)) edit.target = name;
  edit.backup.clear();
  if (in_place_suffix != nullptr) {
    edit.backup = backup_name(edit.target.c_str(), in_place_suffix);
    if (edit.backup == edit.target) {
      fatal_error(FK_BACKUP_IS_FILE, name);
    }
  }
  std::FILE* copy = create_file_beside(edit.target.c_str(), edit.copy_name);
  if (copy == nullptr) {
    const char* reason = std::strerror(errno);
    fatal_error(FK_COPY_FAILED, name, reason);
  }
  // From here on every way out removes the copy: a signal, an exit, or the commit.
  edit.copy = copy;
  unfinished_edit = &edit;
  copy_file_attributes(input, copy);
  // The copy leaves in blocks as large as standard output's (exec/output.h), not the file
  // system's 4 KiB; a refusal keeps the default, which is only slower.
  std::setvbuf(copy, nullptr, _IOFBF, STDOUT_BUFFER_SIZE);
  name_stream(copy, ("{new copy of " + edit.shown + "}").c_str());
  editor.output = copy;
  editor.streams.edit_copy = copy;
}

void in_place_commit(Editor& editor) {
  InPlaceEdit& edit = editor.in_place;
  editor.output = stdout;
  if (edit.copy == nullptr) return;
  std::FILE* copy = edit.copy;
  forget_missing_newline(editor.streams, copy);
  editor.streams.edit_copy = nullptr;
  // The copy must be whole on disk before it replaces the original.
  if (!sync_file(copy)) fatal_error(FK_FLUSH_FAILED, stream_name(copy));
  close_checked(copy);
  // A signal waits until both renames are done, so the file is never found only under its backup
  // name. A failure ends the run, which releases the signals with the rest of the process.
  hold_signals(true);
  if (!edit.backup.empty() && !replace_file(edit.target.c_str(), edit.backup.c_str())) {
    rename_failed(edit.shown, edit.backup);
  }
  if (!replace_file(edit.copy_name.c_str(), edit.target.c_str())) {
    int error = errno;
    // The original was moved to its backup name: it goes back under its own name.
    if (!edit.backup.empty()) replace_file(edit.backup.c_str(), edit.target.c_str());
    errno = error;
    rename_failed(edit.copy_name, edit.shown);
  }
  edit.copy = nullptr;
  unfinished_edit = nullptr;
  keep_on_signal();
  hold_signals(false);
}

void in_place_abandon(InPlaceEdit& edit) {
  if (edit.copy != nullptr) {
    remove_copy(edit);
    keep_on_signal();
  }
  if (unfinished_edit == &edit) unfinished_edit = nullptr;
  edit = InPlaceEdit{};
}

}  // namespace varn
