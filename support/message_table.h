// The form of every table of message texts (script errors, fatal errors, warnings): one row per
// kind in kind order, pinned by static_assert where the table is defined, and its lookup.
// Tests: tests/support/fatal_error_test.cpp, tests/script/script_errors_test.cpp.
#pragma once

#include <cstddef>

namespace varn {

template <typename Kind>
struct MessageRow {
  Kind kind;
  const char* text;
};

// Whether row i of `rows` holds kind i, for every row.
template <typename Kind, std::size_t N>
constexpr bool rows_in_kind_order(const MessageRow<Kind> (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].kind != static_cast<int>(i)) return false;
  }
  return true;
}

// Whether `rows` is the whole table of a family of `count` kinds: one row per kind, in kind order.
template <typename Kind, std::size_t N>
constexpr bool is_table_of_kinds(const MessageRow<Kind> (&rows)[N], int count) {
  return N == static_cast<std::size_t>(count) && rows_in_kind_order(rows);
}

// The text of `kind` in `rows`, or null for a value outside the table.
template <typename Kind, std::size_t N>
constexpr const char* message_text(const MessageRow<Kind> (&rows)[N], int kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= N) return nullptr;
  return rows[kind].text;
}

}  // namespace varn
